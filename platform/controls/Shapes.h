// Graphic controls that draw a figure on their parent: the bevel (TBevel: a box, an etched frame
// or one line, lowered or raised) and the shape (TShape: a rectangle, square, rounded rectangle
// or square, ellipse or circle in its Pen and Brush).
#pragma once

#include <memory>

#include "controls/Controls.h"
#include "controls/ExtCtrls.h"

namespace vcl {

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
VCL_ENUM_TYPE(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine")

// Paints a bevel of the given shape and style filling `r` (caller's coordinates): a raised one is
// light on its top-left and dark on its bottom-right, a lowered one the reverse; a frame is two
// nested one-pixel frames (etched when lowered); a line is two pixels, dark and light.
void DrawBevel(TCanvas* canvas, const TRect& r, TBevelShape shape, TBevelStyle style);

class TBevel : public TGraphicControl {
    VCL_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* AOwner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
VCL_ENUM_TYPE(TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle")

// The figure's box inside a control of w x h with a pen `penWidth` wide (pure layout): the pen's
// middle runs penWidth / 2 inside the control; squares and circles take the shorter side, centred.
TRect ShapeFigureRect(TShapeType shape, int w, int h, int penWidth);

// Fills a rectangle with rounded corners (corner ellipses rx x ry; an ellipse when they are half
// the sides) row by row: the brush inside, a band `penWidth` wide along the edge in the pen's
// colour. A clear brush or pen leaves its part untouched.
void DrawRoundedFigure(TCanvas* canvas, const TRect& outer, int rx, int ry, int penWidth);

class TShape : public TGraphicControl {
    VCL_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType value);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* value) { pen_->Assign(value); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* value) { brush_->Assign(value); }

protected:
    void Paint() override;

private:
    TShapeType shape_ = stRectangle;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};

} // namespace vcl
