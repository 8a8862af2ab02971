/*
 * Implements two windowless controls drawn on their parent's canvas, and registers their class
 * descriptions at load. The bevel draws lines, boxes and etched frames in highlight and shadow
 * through DrawBevel. The shape copies its own pen and brush onto the canvas. It draws rectangles
 * and squares with the canvas, and builds rounded figures row by row from spans of pixels. Changes
 * to its pen or brush repaint it through their OnChange hooks.
 */
#include "controls/Shapes.h"

#include <algorithm>
#include <cmath>

#include "core/ClassRegistry.h"

namespace vcl {

// ---- Class descriptions ----

const TClassInfo& TBevel::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TBevel> b("TBevel");
        PublishProps(b, {"Align", "ParentShowHint"});
        b.Prop("Shape", &TBevel::Shape, &TBevel::SetShape, bsBox);
        PublishProps(b, {"ShowHint"});
        b.Prop("Style", &TBevel::Style, &TBevel::SetStyle, bsLowered);
        PublishProps(b, {"Visible"});
        return b.Build();
    }();
    return info;
}
static TClassRegistration registerBevel(TBevel::StaticClassInfo());

const TClassInfo& TShape::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TShape> b("TShape");
        PublishProps(b, {"Align"});
        b.Prop("Brush", &TShape::Brush, &TShape::SetBrush);
        PublishProps(b, {"DragCursor", "DragMode", "Enabled", "ParentShowHint"});
        b.Prop("Pen", &TShape::Pen, &TShape::SetPen);
        b.Prop("Shape", &TShape::Shape, &TShape::SetShape, stRectangle);
        PublishProps(b, {"ShowHint", "Visible", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
                         "OnMouseMove", "OnMouseUp", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
static TClassRegistration registerShape(TShape::StaticClassInfo());

// ---- TBevel ----

void DrawBevel(TCanvas* canvas, const TRect& r, TBevelShape shape, TBevelStyle style) {
    const TColor light = clBtnHighlight, dark = clBtnShadow;
    // Lowered puts the dark colour top and left and the light one bottom and right; raised swaps
    // them.
    const TColor first = style == bsLowered ? dark : light;  // top and left
    const TColor second = style == bsLowered ? light : dark; // bottom and right
    canvas->Brush->SetStyle(bsSolid);
    auto fill = [&](const TRect& band, TColor colour) {
        canvas->Brush->SetColor(colour);
        canvas->FillRect(band);
    };
    switch (shape) {
    case bsBox: {
        TRect box = r;
        // Frame3D is handed a copy because it takes the rectangle by reference.
        Frame3D(canvas, box, first, second, 1);
        break;
    }
    case bsFrame: {
        // Lowered: a dark frame with a light one a pixel right and down (etched); raised: the reverse.
        TRect outer{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
        TRect inner{r.Left + 1, r.Top + 1, r.Right, r.Bottom};
        canvas->Brush->SetColor(second);
        canvas->FrameRect(inner);
        canvas->Brush->SetColor(first);
        canvas->FrameRect(outer);
        break;
    }
    case bsTopLine:
        fill({r.Left, r.Top, r.Right, r.Top + 1}, first);
        fill({r.Left, r.Top + 1, r.Right, r.Top + 2}, second);
        break;
    case bsBottomLine:
        fill({r.Left, r.Bottom - 2, r.Right, r.Bottom - 1}, first);
        fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, second);
        break;
    case bsLeftLine:
        fill({r.Left, r.Top, r.Left + 1, r.Bottom}, first);
        fill({r.Left + 1, r.Top, r.Left + 2, r.Bottom}, second);
        break;
    case bsRightLine:
        fill({r.Right - 2, r.Top, r.Right - 1, r.Bottom}, first);
        fill({r.Right - 1, r.Top, r.Right, r.Bottom}, second);
        break;
    }
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(TControlStyle{csReplicatable});
    SetBounds(Left(), Top(), 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
    if (shape_ == value) return;
    shape_ = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
    if (style_ == value) return;
    style_ = value;
    Invalidate();
}

void TBevel::Paint() { DrawBevel(Canvas(), ClientRect(), shape_, style_); }

// ---- TShape ----

TRect ShapeFigureRect(TShapeType shape, int w, int h, int penWidth) {
    // The figure is inset by half the pen width so that a pen centred on its edge stays in the
    // client area. For w 65 and pen 5, x is 2 and fw is 61, giving 2..63.
    const int x = penWidth / 2, y = penWidth / 2;
    int fw = std::max(0, w - penWidth + 1), fh = std::max(0, h - penWidth + 1);
    int left = x, top = y;
    // Square kinds take the shorter side and centre it: fw 61 and fh 41 give a side of 41, and
    // left moves by 10.
    if (shape == stSquare || shape == stRoundSquare || shape == stCircle) {
        const int side = std::min(fw, fh);
        left += (fw - side) / 2;
        top += (fh - side) / 2;
        fw = fh = side;
    }
    return {left, top, left + fw, top + fh};
}

namespace {

// The pixels [left, right) of row y of a rectangle with rounded corners.
std::pair<int, int> RoundedSpan(const TRect& r, int rx, int ry, int y) {
    // An empty span for rows outside the rectangle or an empty rectangle.
    if (y < r.Top || y >= r.Bottom || r.IsEmpty()) return {0, 0};
    // Radii are clamped to half the size so opposite corners never overlap.
    rx = std::clamp(rx, 0, r.Width() / 2);
    ry = std::clamp(ry, 0, r.Height() / 2);
    // The row is sampled at its pixel centre.
    const double yc = y + 0.5;
    double dy = 0;
    if (yc < r.Top + ry) dy = r.Top + ry - yc;
    else if (yc > r.Bottom - ry) dy = yc - (r.Bottom - ry);
    // Rows between the corners span the full width.
    if (dy <= 0 || ry == 0) return {r.Left, r.Right};
    // Ellipse edge: dx = rx * sqrt(1 - (dy/ry)^2). With rx = ry = 4 on the top row, dy is 3.5 and
    // dx about 1.94, so left rounds to Left + 2.
    const double t = std::max(0.0, 1.0 - (dy / ry) * (dy / ry));
    const double dx = rx * std::sqrt(t);
    const int left = static_cast<int>(std::lround(r.Left + rx - dx));
    const int right = static_cast<int>(std::lround(r.Right - rx + dx));
    return {left, std::max(left, right)};
}

} // namespace

void DrawRoundedFigure(TCanvas* canvas, const TRect& outer, int rx, int ry, int penWidth) {
    // A clear brush means no fill; a clear pen or width 0 means no outline.
    const bool fill = canvas->Brush->Style() != bsClear;
    const bool stroke = canvas->Pen->Style() != psClear && penWidth > 0;
    TRect inner = outer;
    if (stroke) InflateRect(inner, -penWidth, -penWidth);
    // The inner figure is the area inside the pen band, so its radii shrink by the pen width.
    const int irx = std::max(0, rx - (stroke ? penWidth : 0)), iry = std::max(0, ry - (stroke ? penWidth : 0));
    const TColor penColour = canvas->Pen->Color();
    for (int y = outer.Top; y < outer.Bottom; ++y) {
        const auto [ol, orr] = RoundedSpan(outer, rx, ry, y);
        const auto [il, ir] = RoundedSpan(inner, irx, iry, y);
        const bool hasInner = ir > il;
        if (fill && hasInner) canvas->FillRect({il, y, ir, y + 1});
        if (!stroke) {
            if (fill && !hasInner && inner.IsEmpty()) canvas->FillRect({ol, y, orr, y + 1});
            continue;
        }
        // The pen band is painted with the brush set to the pen colour. The brush is restored
        // after each row so the next row's fill uses it.
        const TColor brushColour = canvas->Brush->Color();
        const TBrushStyle brushStyle = canvas->Brush->Style();
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(penColour);
        // Rows with an interior get two pen pieces beside it; rows in the top and bottom band are
        // pen from edge to edge.
        if (hasInner) {
            canvas->FillRect({ol, y, il, y + 1});
            canvas->FillRect({ir, y, orr, y + 1});
        } else {
            canvas->FillRect({ol, y, orr, y + 1});
        }
        canvas->Brush->SetColor(brushColour);
        canvas->Brush->SetStyle(brushStyle);
    }
}

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
    SetControlStyle(TControlStyle{csReplicatable});
    SetBounds(Left(), Top(), 65, 65);
    // Any edit to the pen or brush repaints the shape.
    pen_->OnChange = [this](TObject*) { Invalidate(); };
    brush_->OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape() {
    // The hooks capture this, so they are cleared before the pen and brush are destroyed.
    pen_->OnChange = TNotifyEvent();
    brush_->OnChange = TNotifyEvent();
}

void TShape::SetShape(TShapeType value) {
    if (shape_ == value) return;
    shape_ = value;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Pen->Assign(pen_.get());
    canvas->Brush->Assign(brush_.get());
    // Layout uses a width of at least 1, even for a clear pen.
    const int penWidth = std::max(1, pen_->Width());
    const TRect figure = ShapeFigureRect(shape_, Width(), Height(), penWidth);
    if (shape_ == stRectangle || shape_ == stSquare) {
        canvas->Rectangle(figure);
        return;
    }
    // The rounded figures: the band of the pen straddles the figure's edge as the rectangle's does.
    TRect outer = figure;
    // The band extends half the pen width, rounded down, outward at left and top, and the rest at
    // right and bottom. Pen 5 on 2..63 gives 0..65.
    outer.Left -= penWidth / 2;
    outer.Top -= penWidth / 2;
    outer.Right += penWidth - 1 - penWidth / 2;
    outer.Bottom += penWidth - 1 - penWidth / 2;
    // Ellipses and circles use half the outer size as radii, so the whole outline curves.
    int rx = outer.Width() / 2, ry = outer.Height() / 2;
    if (shape_ == stRoundRect || shape_ == stRoundSquare) {
        // The corner diameter is a quarter of the shorter side, so the radius is an eighth: 61 x
        // 41 gives a corner of 10 and a radius of 5.
        const int corner = std::min(figure.Width(), figure.Height()) / 4;
        rx = ry = corner / 2;
    }
    // A clear pen passes width 0, so no outline is drawn.
    DrawRoundedFigure(canvas, outer, rx, ry, pen_->Style() == psClear ? 0 : penWidth);
}

} // namespace vcl
