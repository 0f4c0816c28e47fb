/*
 * Holds one process-wide pointer to a caller-owned list of canvas operations; null means no log is
 * set.
 */
#include "platform/canvas.hpp"

namespace vib {

namespace {
std::vector<CanvasOp>* paintLog = nullptr;
}

void SetPaintLog(std::vector<CanvasOp>* log) {
    paintLog = log;
}
std::vector<CanvasOp>* PaintLog() {
    return paintLog;
}

}  // namespace vib
