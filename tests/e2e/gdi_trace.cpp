#include "tests/e2e/gdi_trace.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

namespace vib::e2e {
namespace {

constexpr std::size_t kProblemsKept = 20;

// Cuts the text up to the first `separator` off `rest`.
std::string_view Take(std::string_view& rest, char separator) {
    const std::size_t at = rest.find(separator);
    const std::string_view head = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
    return head;
}

std::optional<std::uint64_t> Number(std::string_view text, int base) {
    if (base == 16 && text.starts_with("0x")) text.remove_prefix(2);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Hex(std::uint64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    return "0x" + std::string(text, end);
}

}  // namespace

void GdiTrace::Feed(std::string_view bytes) {
    for (;;) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            pending_.append(bytes);
            return;
        }
        if (pending_.empty()) {
            Line(bytes.substr(0, end));
        } else {
            pending_.append(bytes.substr(0, end));
            Line(pending_);
            pending_.clear();
        }
        bytes.remove_prefix(end + 1);
    }
}

void GdiTrace::Line(std::string_view line) {
    ++file_lines_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = line;
    const auto pid = Number(Take(rest, ':'), 16);
    if (!pid || *pid != pid_) return;
    ++lines_;
    Take(rest, ':');  // thread
    if (Take(rest, ':') != "trace" || Take(rest, ':') != "gdi") return;
    const std::string_view function = Take(rest, ' ');
    if (const auto known = calls_.find(function); known != calls_.end())
        ++known->second;
    else
        calls_.emplace(std::string(function), 1);

    const bool allocated = function == "alloc_gdi_handle";
    if (!allocated && function != "free_gdi_handle") return;
    const std::string_view verb = Take(rest, ' ');
    std::string type(Take(rest, ' '));
    const auto handle = Number(Take(rest, ' '), 16);
    const auto count = Number(Take(rest, '/'), 10);
    if (verb != (allocated ? "allocated" : "freed") || type.empty() || !handle || !count) {
        Problem("unreadable line: " + std::string(line));
        return;
    }
    if (type == "UNKNOWN") type += " " + Hex((*handle >> 16) & 0x7f);

    if (allocated) {
        const auto [at, added] = live_.try_emplace(*handle, Allocation{type, file_lines_});
        if (!added) {
            Problem(type + " " + Hex(*handle) + " allocated while still live as " +
                    at->second.type);
            at->second = Allocation{type, file_lines_};
        }
        // Wine counts after the allocation.
        if (*count != live_.size())
            Problem("after allocating " + Hex(*handle) + " wine counts " + std::to_string(*count) +
                    ", the trace " + std::to_string(live_.size()));
        return;
    }
    // ... and before the free.
    if (*count != live_.size())
        Problem("before freeing " + Hex(*handle) + " wine counts " + std::to_string(*count) +
                ", the trace " + std::to_string(live_.size()));
    const auto at = live_.find(*handle);
    if (at == live_.end()) {
        Problem(type + " " + Hex(*handle) + " freed but never allocated");
        return;
    }
    if (at->second.type != type)
        Problem(Hex(*handle) + " allocated as " + at->second.type + ", freed as " + type);
    live_.erase(at);
}

void GdiTrace::Problem(std::string text) {
    ++problem_count_;
    if (problems_.size() < kProblemsKept) problems_.push_back(std::move(text));
}

std::map<std::string, long> GdiTrace::LiveByType() const {
    std::map<std::string, long> census;
    for (const auto& [handle, allocation] : live_) ++census[allocation.type];
    return census;
}

std::vector<TracedObject> GdiTrace::LiveObjects() const {
    std::vector<TracedObject> objects;
    for (const auto& [handle, allocation] : live_)
        objects.push_back({handle, allocation.type, allocation.line});
    std::sort(objects.begin(), objects.end(),
              [](const TracedObject& a, const TracedObject& b) { return a.line < b.line; });
    return objects;
}

std::uint64_t GdiTrace::Calls(std::string_view name) const {
    const auto at = calls_.find(name);
    return at == calls_.end() ? 0 : at->second;
}

std::string GdiLeak(const std::map<std::string, long>& before,
                    const std::map<std::string, long>& after) {
    std::map<std::string, long> added;
    for (const auto& [type, count] : after) added[type] += count;
    for (const auto& [type, count] : before) added[type] -= count;
    const long dcs = added["NTGDI_OBJ_DC"];
    std::string why;
    const auto fault = [&](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
    if (dcs > kCachedDcsAllowed)
        fault(std::to_string(dcs) + " more DCs, more than the system's cache makes (" +
              std::to_string(kCachedDcsAllowed) + ")");
    for (const auto& [type, count] : added) {
        const bool held_by_dc =
            type == "NTGDI_OBJ_DC" || type == "UNKNOWN 0x5" || type == "NTGDI_OBJ_REGION";
        const long expected = held_by_dc ? std::max(dcs, 0L) : 0;
        if (count != expected)
            fault(type + " " + (count > 0 ? "+" : "") + std::to_string(count) +
                  (expected != 0 ? " with " + std::to_string(dcs) + " more DCs" : ""));
    }
    return why;
}

std::string CompareCensus(const std::map<std::string, long>& before,
                          const std::map<std::string, long>& after) {
    std::set<std::string> types;
    for (const auto& [type, count] : before) types.insert(type);
    for (const auto& [type, count] : after) types.insert(type);
    std::string text;
    for (const std::string& type : types) {
        const auto was = before.find(type);
        const auto is = after.find(type);
        if (!text.empty()) text += ", ";
        text += type + " " + std::to_string(was == before.end() ? 0 : was->second) + " -> " +
                std::to_string(is == after.end() ? 0 : is->second);
    }
    return text;
}

}  // namespace vib::e2e
