// The main window of the converter: creates its 54 elements, gives each its settings and wires
// them with 89 links. Everything the program does afterwards travels along these links.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/element_ids.hpp"
#include "runtime/links.hpp"

namespace vib {

// What an element of the inventory is.
enum class Kind : std::uint8_t {
    MainForm,
    Edit,
    MathParse,
    Hub,
    Button,
    Label,
    ChanelToIndex,
    Case,
    LED,
    GetIndexData,
    DoData,
    EventFromData,
    Image,
};

std::string_view KindName(Kind kind);

class ClassMainForm {
  public:
    // Builds the whole window while delivery is still silent; the window stays hidden until the
    // start-up list runs.
    ClassMainForm();
    // Destroys the elements in reverse creation order, the main window last.
    ~ClassMainForm();
    ClassMainForm(const ClassMainForm&) = delete;
    ClassMainForm& operator=(const ClassMainForm&) = delete;

    // The one form of the process (null before it is constructed and after it is destroyed).
    static ClassMainForm* Current();

    Element& At(Id id) const { return *elements_[Index(id)]; }
    template <class E>
    E& As(Id id) const {
        return static_cast<E&>(At(id));
    }
    // The kind the inventory gives element id, and whether the live element really is one.
    static Kind KindOf(Id id);
    bool HasKind(Id id, Kind kind) const;

    // Links made by the constructor; equals LinkCount unless a table row names a point its
    // element does not have.
    int LinksMade() const { return linksMade_; }

    // Called with each element number just before that element is destroyed.
    using DestroyObserver = void (*)(int number, void* context);
    void ObserveDestruction(DestroyObserver observer, void* context) {
        destroyObserver_ = observer;
        destroyContext_ = context;
    }

  private:
    static std::size_t Index(Id id) { return static_cast<std::size_t>(Number(id)) - 1; }
    void Create(Id id);
    void Wire();
    void AttachHints();

    std::array<std::unique_ptr<Element>, ElementCount> elements_;
    int linksMade_ = 0;
    DestroyObserver destroyObserver_ = nullptr;
    void* destroyContext_ = nullptr;
};

}  // namespace vib
