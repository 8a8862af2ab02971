// Owners of a memory device context, for measuring and drawing text without a window: the
// context is deleted (and a canvas on it detached first) on every path out of the scope.
#pragma once

#include "graphics/Canvas.h"
#include "graphics/DeviceContext.h"

namespace vcl {

// A memory context (CreateCompatibleDC) owned for the scope.
class TMemoryDC {
public:
    TMemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
    ~TMemoryDC() { DeleteDC(dc_); }
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;
    HDC Handle() const { return dc_; }

private:
    HDC dc_;
};

// A canvas on a memory context of its own.
class TMemoryCanvas {
public:
    TMemoryCanvas() { canvas_.SetHandle(dc_.Handle()); }
    explicit TMemoryCanvas(TFont* font) : TMemoryCanvas() { canvas_.Font->Assign(font); }
    ~TMemoryCanvas() { canvas_.SetHandle(nullptr); }
    TMemoryCanvas(const TMemoryCanvas&) = delete;
    TMemoryCanvas& operator=(const TMemoryCanvas&) = delete;
    TCanvas* operator->() { return &canvas_; }
    TCanvas* Get() { return &canvas_; }

private:
    TMemoryDC dc_; // declared first: outlives the canvas that uses it
    TCanvas canvas_;
};

} // namespace vcl
