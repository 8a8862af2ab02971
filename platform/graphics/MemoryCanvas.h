// Scope owners for device contexts and canvases: a memory context for measuring and drawing text
// without a window, a canvas on one, and the release of a context lent to a canvas. Each lets go
// on every path out of its scope, exceptions included.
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

// Detaches a canvas from the device context it was lent (a paint message's, a memory context's)
// when the scope ends, so the canvas never keeps a context that is about to go.
class TCanvasRelease {
public:
    explicit TCanvasRelease(TCanvas* canvas) : canvas_(canvas) {}
    ~TCanvasRelease() { canvas_->SetHandle(nullptr); }
    TCanvasRelease(const TCanvasRelease&) = delete;
    TCanvasRelease& operator=(const TCanvasRelease&) = delete;

private:
    TCanvas* canvas_;
};

// A device context on pixels that the caller keeps, lent to a canvas for the scope (an off-screen
// buffer kept from paint to paint, drawn through a canvas that is kept too). The context ends with
// the scope, so the canvas lets go of it without selecting stock objects back first.
class TCanvasOnSurface {
public:
    TCanvasOnSurface(TCanvas* canvas, TSurface* pixels)
        : dc_(pixels, {0, 0}, TRegion(pixels->BoundsRect())), canvas_(canvas) {
        canvas_->SetHandle(&dc_);
    }
    ~TCanvasOnSurface() { canvas_->ForgetHandle(); }
    TCanvasOnSurface(const TCanvasOnSurface&) = delete;
    TCanvasOnSurface& operator=(const TCanvasOnSurface&) = delete;

private:
    TDeviceContext dc_;
    TCanvas* canvas_;
};

// A canvas on a memory context of its own.
class TMemoryCanvas {
public:
    TMemoryCanvas() { canvas_.SetHandle(dc_.Handle()); }
    explicit TMemoryCanvas(TFont* font) : TMemoryCanvas() { canvas_.Font->Assign(font); }
    TMemoryCanvas(const TMemoryCanvas&) = delete;
    TMemoryCanvas& operator=(const TMemoryCanvas&) = delete;
    TCanvas* operator->() { return &canvas_; }
    TCanvas* Get() { return &canvas_; }

private:
    TMemoryDC dc_; // declared first: outlives the canvas that uses it
    TCanvas canvas_;
    TCanvasRelease release_{&canvas_}; // declared last: detaches the canvas first
};

} // namespace vcl
