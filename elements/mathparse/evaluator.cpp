#include "elements/mathparse/evaluator.hpp"

#include <array>
#include <optional>

#include "elements/mathparse/extended_math.hpp"
#include "elements/mathparse/lexer.hpp"
#include "runtime/data.hpp"
#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"
#include "runtime/real.hpp"

namespace vib {

namespace {

// Grammar, loosest level first; each level is one member function below.
//
//   comparison     = additive { ("<" | ">" | "<=" | ">=" | "=") additive }
//   additive       = multiplicative { ("+" | "-") multiplicative }
//   multiplicative = power { ("*" | "/" | "div" | "mod") power }
//   power          = signed { "^" signed }
//   signed         = [ "+" | "-" ] logical
//   logical        = factor { ("and" | "or" | "xor") factor }
//   factor         = number | hex number | "pi" | "e" | function "(" arguments ")"
//                  | "(" comparison ")" | "%" integer [ "(" comparison ")"
//                  | "[" comparison [ "," comparison ] "]" ]

enum class Function : std::uint8_t {
    Cos,
    Sin,
    Tg,
    Ctg,
    Arccos,
    Arcsin,
    Arctg,
    Arcctg,
    Atan,
    Ch,
    Sh,
    Th,
    Cth,
    Arcch,
    Arcsh,
    Arcth,
    Arccth,
    Log,
    Lg,
    Ln,
    Exp,
    Sqr,
    Sqrt,
    Abs,
    Sign,
    Round,
    Frac,
    Trunc,
    Min,
    Max,
};

struct FunctionName {
    std::string_view Name;
    Function Id;
};

constexpr std::array<FunctionName, 30> kFunctions = {{
    {"cos", Function::Cos},     {"sin", Function::Sin},       {"tg", Function::Tg},
    {"ctg", Function::Ctg},     {"arccos", Function::Arccos}, {"arcsin", Function::Arcsin},
    {"arctg", Function::Arctg}, {"arcctg", Function::Arcctg}, {"atan", Function::Atan},
    {"ch", Function::Ch},       {"sh", Function::Sh},         {"th", Function::Th},
    {"cth", Function::Cth},     {"arcch", Function::Arcch},   {"arcsh", Function::Arcsh},
    {"arcth", Function::Arcth}, {"arccth", Function::Arccth}, {"log", Function::Log},
    {"lg", Function::Lg},       {"ln", Function::Ln},         {"exp", Function::Exp},
    {"sqr", Function::Sqr},     {"sqrt", Function::Sqrt},     {"abs", Function::Abs},
    {"sign", Function::Sign},   {"round", Function::Round},   {"frac", Function::Frac},
    {"trunc", Function::Trunc}, {"min", Function::Min},       {"max", Function::Max},
}};

// "pi": the extended pi rounded to double; "e": the double nearest to e.
constexpr double kPiConstant = 3.141592653589793;
constexpr double kEConstant = 2.718281828459045;
// Base of ln and of the inverse hyperbolic functions: the extended value nearest to the
// decimal 2.718281828459045, not the exact e.
constexpr Real kLnBase = 0xadf85458a2bb465dp-62_real;
static_assert(NearestToDecimal(kLnBase, 2.718281828459045L));

bool IsFinite(Real x) {
#if VIBCONV_REAL_IS_SOFT
    // What x - x == 0 decides, without the software subtraction.
    return !IsNaN(x) && !IsInf(x);
#else
    return x - x == 0;
#endif
}  // false for infinities and NaN

// Truncation toward zero that keeps the sign of a zero, as rounding to an integral real does:
// frac(-0) is then -0 - (-0) = +0, like frac of every other integral value.
Real TruncateReal(Real q) {
    if (!FitsWide(q)) return q;  // beyond the 64-bit range every extended value is integral
    const Real whole = static_cast<Real>(static_cast<std::int64_t>(q));
    return whole == 0 && SignBit(q) ? -whole : whole;
}

// ln as the system defines it: log2(x) / log2(2.718281828459045).
Real Ln(Real x) {
    return extended::Log2(x) / extended::Log2(kLnBase);
}

// Below this arcsh takes its value from the positive side, -arcsh(-x). For negative x the sum
// x + √(x² + 1) cancels: the root is known to about |x|·2^-63, so below -2^15 less than half
// of the sum's 64 bits are right, below -2^31 none, and from -2^32 on the sum is 0 (ln 0).
// Above, the formula holds as written, its results right to ten digits or more.
constexpr Real kArcshMirrorBelow = -0x1p15_real;

// The recursion is the one thing in a calculation whose stack grows with the formula: every
// nested bracket, argument or index costs one pass through the grammar levels below. Work
// that follows a nested evaluation is kept out of line ([[gnu::noinline]]), so that the
// frames that stay on the stack while the inner levels run hold little more than a value.
class Evaluator {
  public:
    Evaluator(std::string_view formula, ArgumentTable& arguments, double angleFactor)
        : lexer_(formula), arguments_(arguments), angleFactor_(angleFactor) {}

    Evaluation Run() {
        ExtendedPrecisionScope precision;
        lexer_.Restart();
        lexer_.Next();
        const double value = Comparison();
        if (!Failed() && lexer_.Kind() != TokenKind::End) Fail(kSyntaxError);
        if (Failed()) return Evaluation{0.0, code_, consumed_};
        return Evaluation{value, kNoError, ConsumedNow()};
    }

  private:
    bool Failed() const { return code_ != kNoError; }

    // Only the first error counts, with the characters consumed when it was detected; what the
    // power operator's error corner reads afterwards does not move the reported position.
    void Fail(std::int16_t code) {
        if (Failed()) return;
        code_ = code;
        consumed_ = ConsumedNow();
    }

    std::int16_t ConsumedNow() const {
        const std::int32_t consumed = lexer_.Consumed();  // at most 32766: the formula is cut
        return static_cast<std::int16_t>(consumed < 32767 ? consumed : 32767);
    }

    // Every value the evaluator makes is a double; beyond the double range is a calculation
    // error, wherever it arises (a literal, an argument, an operator or a function).
    double Checked(Real x) {
        const double d = static_cast<double>(x);
        if (!IsFinite(d)) {
            Fail(kCalculationError);
            return 0.0;
        }
        return d;
    }

    // Text of the current token is one of the operator words (identifiers come lower-cased).
    bool IsWord(const char* word) const {
        return lexer_.Kind() == TokenKind::Identifier && lexer_.Text() == word;
    }

    // The grammar levels, loosest first.
    double Comparison();
    double Additive();
    double Multiplicative();
    double Power();
    double Signed();
    double Logical();
    double Factor();
    // A comparison inside brackets, an argument list or an index: one level deeper.
    double Nested();

    double ArgumentReference();
    double CallForm(int k);
    double IndexedForm(int k);
    double FunctionCall(Function f);

    // Out of line: see the class comment.
    [[gnu::noinline]] char ComparisonOperator() const;
    [[gnu::noinline]] char MultiplicativeOperator() const;
    [[gnu::noinline]] char LogicalOperator() const;
    // The arithmetic operators: '+', '-', '*', '/', 'd' (div) and 'm' (mod).
    [[gnu::noinline]] double Operate(char op, double left, double right);
    [[gnu::noinline]] double Raise(double base, double exponent);
    [[gnu::noinline]] int FunctionIndex() const;
    [[gnu::noinline]] double Constant();
    [[gnu::noinline]] double Number();
    [[gnu::noinline]] double PlainArgument(int k);
    [[gnu::noinline]] double QueryArgument(int k, double x);
    [[gnu::noinline]] double ReadArray(int k, double i);
    [[gnu::noinline]] double ReadMatrix(const MatrixValue& matrix, double i, double j);
    [[gnu::noinline]] double Apply(Function f, double x, double y);
    bool Compute(Function f, Real x, Real y, Real& result);

    Lexer lexer_;
    ArgumentTable& arguments_;
    Real angleFactor_;
    int depth_ = 0;                  // enclosing brackets, argument lists and indexes
    bool readOnAfterError_ = false;  // the power operator's error corner, see Power
    std::int16_t code_ = kNoError;
    std::int16_t consumed_ = -1;
};

double Evaluator::Nested() {
    if (depth_ == kMaxNesting) {
        Fail(kSyntaxError);
        return 0.0;
    }
    ++depth_;
    const double value = Comparison();
    --depth_;
    return value;
}

char Evaluator::ComparisonOperator() const {
    for (char op : {'<', '>', '=', '{', '}'}) {
        if (lexer_.Is(op)) return op;
    }
    return 0;
}

double Evaluator::Comparison() {
    double left = Additive();
    for (;;) {
        if (Failed()) return left;
        const char op = ComparisonOperator();
        if (op == 0) return left;
        lexer_.Next();
        const double right = Additive();
        if (Failed()) return left;
        bool holds = false;
        switch (op) {
            case '<':
                holds = left < right;
                break;
            case '>':
                holds = left > right;
                break;
            case '{':
                holds = left <= right;
                break;
            case '}':
                holds = left >= right;
                break;
            default:
                holds = left == right;
                break;
        }
        left = holds ? 1.0 : 0.0;
    }
}

double Evaluator::Additive() {
    double left = Multiplicative();
    for (;;) {
        if (Failed()) return left;
        const bool plus = lexer_.Is('+');
        if (!plus && !lexer_.Is('-')) return left;
        lexer_.Next();
        const double right = Multiplicative();
        if (Failed()) return left;
        left = Operate(plus ? '+' : '-', left, right);
    }
}

char Evaluator::MultiplicativeOperator() const {
    if (lexer_.Is('*') || lexer_.Is('/')) return lexer_.Text()[0];
    if (IsWord("div")) return 'd';
    if (IsWord("mod")) return 'm';
    return 0;
}

double Evaluator::Multiplicative() {
    double left = Power();
    for (;;) {
        if (Failed()) return left;
        const char op = MultiplicativeOperator();
        if (op == 0) return left;
        lexer_.Next();
        const double right = Power();
        if (Failed()) return left;
        left = Operate(op, left, right);
    }
}

double Evaluator::Operate(char op, double left, double right) {
    if (op == '+') return Checked(static_cast<Real>(left) + right);
    if (op == '-') return Checked(static_cast<Real>(left) - right);
    if (op == '*') return Checked(static_cast<Real>(left) * right);
    if (op == '/') {
        if (right == 0) {
            Fail(kCalculationError);
            return left;
        }
        return Checked(static_cast<Real>(left) / right);
    }
    // div and mod: operands without a 64-bit rounding (2^63 or more, or below -2^63) are a
    // calculation error.
    const std::optional<std::int64_t> a = RoundToWide(left);
    const std::optional<std::int64_t> b = RoundToWide(right);
    if (!a || !b || *b == 0) {
        Fail(kCalculationError);
        return left;
    }
    // Both truncate toward zero. Only -2^63 div -1 leaves the 64-bit range: its quotient
    // 2^63 is exact as a real, and every remainder of a division by -1 is 0.
    if (*b == -1) return op == 'd' ? static_cast<double>(-static_cast<Real>(*a)) : 0.0;
    return Checked(static_cast<Real>(op == 'd' ? *a / *b : *a % *b));
}

double Evaluator::Power() {
    double base = Signed();
    if (Failed()) return base;
    while (lexer_.Is('^')) {
        lexer_.Next();
        const double exponent = Signed();
        if (Failed()) return base;
        base = Raise(base, exponent);
        // After a non-integral power of a base <= 0 the loop still reads on: a following
        // "^" starts the next operand, which gets as far as its leftmost factor.
        if (Failed() && !readOnAfterError_) return base;
    }
    return base;
}

double Evaluator::Raise(double b, double y) {
    const std::optional<std::int64_t> rounded = RoundToWide(y);
    if (!rounded) {  // no 64-bit rounding for the integrality test
        Fail(kCalculationError);
        return b;
    }
    if (static_cast<Real>(*rounded) != y && b <= 0) {
        Fail(kCalculationError);
        readOnAfterError_ = true;
        return b;
    }
    const std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(*rounded));
    if (n == y) {
        if (b == 0 && n < 0) {  // 1 / 0
            Fail(kCalculationError);
            return b;
        }
        Real base = b;
        std::uint32_t bits = static_cast<std::uint32_t>(n);
        if (n < 0) {
            base = 1.0_real / base;
            bits = 0u - bits;
        }
        Real result = 1.0_real;
        while (bits != 0) {
            if (bits & 1u) result *= base;
            bits >>= 1;
            if (bits != 0) base *= base;
        }
        return Checked(result);
    }
    if (b == 0) {
        if (y > 0) return 0.0;
        Fail(kCalculationError);  // 0 to a negative power beyond 32 bits: 1 / 0 again
        return b;
    }
    if (b < 0) {
        // An integral exponent beyond 32 bits: the power of |b| with the sign the parity gives.
        const Real magnitude =
            extended::ExpE(y * (extended::kLn2 * extended::Log2(-static_cast<Real>(b))));
        return Checked((*rounded & 1) != 0 ? -magnitude : magnitude);
    }
    return Checked(extended::ExpE(y * (extended::kLn2 * extended::Log2(b))));
}

double Evaluator::Signed() {
    const bool negative = lexer_.Is('-');
    if (negative || lexer_.Is('+')) lexer_.Next();
    const double value = Logical();
    return negative ? -value : value;
}

char Evaluator::LogicalOperator() const {
    if (IsWord("and")) return '&';
    if (IsWord("or")) return '|';
    if (IsWord("xor")) return '^';
    return 0;
}

double Evaluator::Logical() {
    double left = Factor();
    for (;;) {
        if (Failed()) return left;
        const char op = LogicalOperator();
        if (op == 0) return left;
        lexer_.Next();
        const double right = Factor();
        if (Failed()) return left;
        const bool a = left != 0, b = right != 0;
        left = (op == '&' ? a && b : op == '|' ? a || b : a != b) ? 1.0 : 0.0;
    }
}

double Evaluator::Factor() {
    if (lexer_.Is('%')) return ArgumentReference();
    if (lexer_.Is('(')) {
        lexer_.Next();
        const double value = Nested();
        if (Failed()) return value;
        if (!lexer_.Is(')')) {
            Fail(kSyntaxError);
            return value;
        }
        lexer_.Next();
        return value;
    }
    const int f = FunctionIndex();
    if (f >= 0) return FunctionCall(kFunctions[static_cast<std::size_t>(f)].Id);
    if (lexer_.Kind() == TokenKind::Identifier) return Constant();
    return Number();
}

int Evaluator::FunctionIndex() const {
    if (lexer_.Kind() != TokenKind::Identifier) return -1;
    for (std::size_t i = 0; i < kFunctions.size(); ++i) {
        if (kFunctions[i].Name == lexer_.Text()) return static_cast<int>(i);
    }
    return -1;
}

// "pi" and "e"; any other identifier that names no function is a syntax error.
double Evaluator::Constant() {
    const std::string_view name = lexer_.Text();
    if (name != "pi" && name != "e") {
        Fail(kSyntaxError);
        return 0.0;
    }
    const double value = name == "pi" ? kPiConstant : kEConstant;
    lexer_.Next();
    return value;
}

// A decimal or hex number; any other token cannot start a factor.
double Evaluator::Number() {
    double value = 0.0;
    switch (lexer_.Kind()) {
        case TokenKind::RealNumber:
        case TokenKind::IntegerNumber:
            value = Checked(TextToReal(lexer_.Text()));
            if (Failed()) return value;
            break;
        case TokenKind::HexNumber:
            value = HexTextToInteger(lexer_.Text());
            break;
        default:
            Fail(kSyntaxError);
            return 0.0;
    }
    lexer_.Next();
    return value;
}

double Evaluator::ArgumentReference() {
    lexer_.Next();
    if (lexer_.Kind() != TokenKind::IntegerNumber) {
        Fail(kSyntaxError);
        return 0.0;
    }
    const std::int32_t k = TextToInteger(lexer_.Text());
    if (k == 0) {
        lexer_.Next();
        return Checked(arguments_.Current);
    }
    if (k < 0 || static_cast<std::size_t>(k) > arguments_.Count()) {
        Fail(kSyntaxError);
        return 0.0;
    }
    lexer_.Next();
    if (lexer_.Is('(')) return CallForm(k);
    if (lexer_.Is('[')) return IndexedForm(k);
    return PlainArgument(k);
}

double Evaluator::PlainArgument(int k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (!arguments_.Given.empty()) return Checked(arguments_.Given[i]);
    if (arguments_.Read[i]) return arguments_.Values[i];
    TData none;
    TData& incoming = arguments_.Incoming != nullptr ? *arguments_.Incoming : none;
    const TData value = PullValue(incoming, arguments_.Links[i], nullptr);
    if (IsNullValue(value) && value.TextValue.View() == kErrorMarkerText) {
        // A failed evaluator upstream: take over its code. Only 0 and 1 exist; any other
        // number in a foreign marker counts as a calculation error rather than as success.
        const auto code = static_cast<std::int16_t>(value.IntValue);
        Fail(code == kSyntaxError ? kSyntaxError : kCalculationError);
        return 0.0;
    }
    const double x = Checked(AsReal(value));
    if (Failed()) return x;
    arguments_.Values[i] = x;
    arguments_.Read[i] = 1;
    return x;
}

double Evaluator::CallForm(int k) {
    lexer_.Next();
    const double x = Nested();
    if (Failed()) return x;
    if (!lexer_.Is(')')) {
        Fail(kSyntaxError);
        return x;
    }
    return QueryArgument(k, x);
}

double Evaluator::QueryArgument(int k, double x) {
    TData record;
    MakeReal(record, x);
    if (arguments_.Given.empty()) {
        QueryLink(record, arguments_.Links[static_cast<std::size_t>(k - 1)]);
    } else {
        MakeReal(record, arguments_.Given[static_cast<std::size_t>(k - 1)]);
    }
    if (IsNullValue(record)) {
        Fail(kCalculationError);
        return x;
    }
    const double value = Checked(AsReal(record));
    if (Failed()) return value;
    lexer_.Next();
    return value;
}

double Evaluator::IndexedForm(int k) {
    lexer_.Next();
    const double i = Nested();
    if (Failed()) return i;
    if (!lexer_.Is(',')) return ReadArray(k, i);
    const MatrixValue* matrix = arguments_.Given.empty()
                                    ? PullMatrix(arguments_.Links[static_cast<std::size_t>(k - 1)])
                                    : nullptr;
    if (matrix == nullptr) {
        Fail(kCalculationError);
        return i;
    }
    lexer_.Next();
    const double j = Nested();
    if (Failed()) return j;
    if (!lexer_.Is(']')) {
        Fail(kSyntaxError);
        return j;
    }
    return ReadMatrix(*matrix, i, j);
}

double Evaluator::ReadArray(int k, double i) {
    const ArrayValue* array = arguments_.Given.empty()
                                  ? PullArray(arguments_.Links[static_cast<std::size_t>(k - 1)])
                                  : nullptr;
    if (array == nullptr) {
        Fail(kCalculationError);
        return i;
    }
    if (!lexer_.Is(']')) {
        Fail(kSyntaxError);
        return i;
    }
    TData cell;
    if (!array->ReadIndex(RealData(i), cell)) {
        Fail(kCalculationError);
        return i;
    }
    const double value = Checked(AsReal(cell));
    if (Failed()) return value;
    lexer_.Next();
    return value;
}

double Evaluator::ReadMatrix(const MatrixValue& matrix, double i, double j) {
    const std::optional<std::int64_t> row = RoundToWide(i);
    const std::optional<std::int64_t> column = RoundToWide(j);
    if (!row || !column) {
        Fail(kCalculationError);
        return j;
    }
    TData cell;
    matrix.ReadCell(static_cast<std::int32_t>(static_cast<std::uint64_t>(*row)),
                    static_cast<std::int32_t>(static_cast<std::uint64_t>(*column)), cell);
    if (IsNullValue(cell)) {
        Fail(kCalculationError);
        return j;
    }
    const double value = Checked(AsReal(cell));
    if (Failed()) return value;
    lexer_.Next();
    return value;
}

double Evaluator::FunctionCall(Function f) {
    lexer_.Next();
    if (!lexer_.Is('(')) {
        Fail(kSyntaxError);
        return 0.0;
    }
    lexer_.Next();
    const double x = Nested();
    if (Failed()) return x;
    double y = 1.0;  // second argument, or the step of round, frac and trunc
    switch (f) {
        case Function::Atan:
        case Function::Log:
            if (!lexer_.Is(',')) {
                Fail(kSyntaxError);
                return x;
            }
            lexer_.Next();
            y = Nested();
            if (Failed()) return y;
            break;
        case Function::Round:
        case Function::Frac:
        case Function::Trunc:
            if (lexer_.Is(',')) {
                lexer_.Next();
                y = Nested();
                if (Failed()) return y;
            }
            break;
        case Function::Min:
        case Function::Max:
            y = x;  // the best so far
            while (lexer_.Is(',')) {
                lexer_.Next();
                const double next = Nested();
                if (Failed()) return next;
                if (f == Function::Min ? next < y : next > y) y = next;
            }
            break;
        default:
            break;
    }
    return Apply(f, x, y);
}

// The domain check and the computation come before the ")" check.
double Evaluator::Apply(Function f, double x, double y) {
    Real result = 0;
    if (!Compute(f, x, y, result)) {
        Fail(kCalculationError);
        return x;
    }
    const double value = Checked(result);
    if (Failed()) return value;
    if (!lexer_.Is(')')) {
        Fail(kSyntaxError);
        return value;
    }
    lexer_.Next();
    return value;
}

// Computes f; false when the arguments are outside its domain. For two-argument functions
// x is the first argument and y the second (atan(y, x) and log(b, x) read as atan(x, y) and
// log(x, y) here); for min and max y already holds the answer.
bool Evaluator::Compute(Function f, Real x, Real y, Real& result) {
    using namespace extended;
    const Real k = angleFactor_;
    const Real t = x * k;
    switch (f) {
        case Function::Cos:
        case Function::Sin:
        case Function::Tg:
        case Function::Ctg: {
            if (!InReductionRange(t)) return false;
            Real s, c;
            SinCos(t, s, c);
            if (f == Function::Cos) result = c;
            if (f == Function::Sin) result = s;
            if (f == Function::Tg) {
                if (c == 0) return false;
                result = s / c;
            }
            if (f == Function::Ctg) {
                if (s == 0) return false;
                result = 1.0_real / (s / c);
            }
            return true;
        }
        case Function::Arccos:
        case Function::Arcsin: {
            if (x > 1 || x < -1) return false;
            const Real root = extended::Sqrt(1.0_real - x * x);
            result = (f == Function::Arccos ? Atan2(root, x) : Atan2(x, root)) / k;
            return true;
        }
        case Function::Arctg:
            result = Atan2(x, 1.0_real) / k;
            return true;
        case Function::Arcctg:
            result = Atan2(1.0_real, x) / k;
            return true;
        case Function::Atan:
            result = Atan2(x, y) / k;
            return true;
        case Function::Ch:
        case Function::Sh: {
            const Real e = static_cast<double>(ExpE(x));
            result = (f == Function::Ch ? e + 1.0_real / e : e - 1.0_real / e) / 2;
            return true;
        }
        case Function::Th:
        case Function::Cth: {
            if (f == Function::Cth && x == 0) return false;
            const Real e = static_cast<double>(ExpE(2 * x));
            // E beyond the double range: both quotients have reached their limit 1 long
            // before (from |x| > 23 on they round to 1), so that is the answer, not an error.
            if (!IsFinite(e)) {
                result = 1.0_real;
            } else {
                result = f == Function::Th ? (e - 1) / (e + 1) : (e + 1) / (e - 1);
            }
            return true;
        }
        case Function::Arcch:
            if (x < 1) return false;
            result = Ln(x + extended::Sqrt(x * x - 1));
            return true;
        case Function::Arcsh:
            if (x < kArcshMirrorBelow) {
                result = -Ln(-x + extended::Sqrt(x * x + 1));
            } else {
                result = Ln(x + extended::Sqrt(x * x + 1));
            }
            return true;
        case Function::Arcth:
            if (x >= 1 || x <= -1) return false;
            result = Ln((x + 1) / (1 - x)) / 2;
            return true;
        case Function::Arccth:
            if (x >= -1 && x <= 1) return false;
            result = Ln((x + 1) / (x - 1)) / 2;
            return true;
        case Function::Log:
            // Base 1 would divide by log2(1) = 0.
            if (x <= 0 || y <= 0 || x == 1) return false;
            result = Log2(y) / Log2(x);
            return true;
        case Function::Lg:
            if (x <= 0) return false;
            result = Log2(x) / Log2(10.0_real);
            return true;
        case Function::Ln:
            if (x <= 0) return false;
            result = Ln(x);
            return true;
        case Function::Exp:
            result = ExpE(x);
            return true;
        case Function::Sqr:
            result = x * x;
            return true;
        case Function::Sqrt:
            if (x < 0) return false;
            result = extended::Sqrt(x);
            return true;
        case Function::Abs:
            result = x < 0 ? -x : x;
            return true;
        case Function::Sign:
            result = x < 0 ? -1.0_real : x > 0 ? 1.0_real : x;
            return true;
        case Function::Round:
        case Function::Frac:
        case Function::Trunc: {
            if (y == 0) return false;  // step 0 divides by zero
            const Real q = x / y;
            if (f == Function::Frac) {
                result = static_cast<double>((q - TruncateReal(q)) * y);
                return true;
            }
            // No 64-bit integer for the quotient: a calculation error rather than a made-up one.
            if (f == Function::Round) {
                const std::optional<std::int64_t> whole = RoundToWide(q);
                if (!whole) return false;
                result = static_cast<double>(static_cast<Real>(*whole) * y);
            } else {
                if (!FitsWide(q)) return false;
                result = static_cast<double>(static_cast<Real>(static_cast<std::int64_t>(q)) * y);
            }
            return true;
        }
        case Function::Min:
        case Function::Max:
            result = y;
            return true;
    }
    return false;
}

}  // namespace

Evaluation Evaluate(std::string_view formula, ArgumentTable& arguments, double angleFactor) {
    return Evaluator(formula, arguments, angleFactor).Run();
}

}  // namespace vib
