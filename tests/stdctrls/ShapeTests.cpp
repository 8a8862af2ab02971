// TBevel, TShape, TImage and TPicture: bevel pixels per shape and style, the figures of a shape in
// its pen and brush, where an image puts its picture, and the picture's form-file data.
#include "InputKit.h"

namespace stdtest {
namespace {

using ShapeTest = StdCtrlsTest;

// h = clBtnHighlight, s = clBtnShadow, . = sentinel (left alone).
TEST_F(ShapeTest, BevelPixels) {
    // Each picture is exactly the 6 by 4 bevel: with a margin of 0 the image has no sentinel
    // border, and '.' marks pixels the bevel left alone.
    const struct Row {
        const char* name;
        TBevelShape shape;
        TBevelStyle style;
        std::vector<std::string> picture;
    } rows[] = {
        {"loweredBox", bsBox, bsLowered, {"sssssh", "s....h", "s....h", "hhhhhh"}},
        {"raisedBox", bsBox, bsRaised, {"hhhhhs", "h....s", "h....s", "ssssss"}},
        // A shadow frame over a highlight frame one pixel right and down.
        {"loweredFrameIsEtched", bsFrame, bsLowered, {"sssss.", "shhhsh", "sssssh", ".hhhhh"}},
        {"raisedFrame", bsFrame, bsRaised, {"hhhhh.", "hssshs", "hhhhhs", ".sssss"}},
        {"topLine", bsTopLine, bsLowered, {"ssssss", "hhhhhh", "......", "......"}},
        {"bottomLineRaised", bsBottomLine, bsRaised, {"......", "......", "hhhhhh", "ssssss"}},
        {"leftLine", bsLeftLine, bsLowered, {"sh....", "sh....", "sh....", "sh...."}},
        {"rightLine", bsRightLine, bsLowered, {"....sh", "....sh", "....sh", "....sh"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh bevel per row with no parent, painted on its own.
        TBevel bevel(nullptr);
        bevel.SetBounds(0, 0, 6, 4);
        bevel.SetShape(r.shape);
        bevel.SetStyle(r.style);
        auto image = PaintControl(&bevel, 0);
        EXPECT_EQ(Picture(*image, {{'h', clBtnHighlight}, {'s', clBtnShadow}, {'.', Sentinel}}), r.picture);
    }
}

TEST_F(ShapeTest, ShapeFigureRects) {
    const struct Row {
        const char* name;
        TShapeType shape;
        int w, h, pen;
        TRect rect;
    } rows[] = {
        {"rectangleFillsTheControl", stRectangle, 40, 20, 1, {0, 0, 40, 20}},
        {"squareTakesTheShortSideCentred", stSquare, 40, 20, 1, {10, 0, 30, 20}},
        {"circleToo", stCircle, 20, 40, 1, {0, 10, 20, 30}},
        {"widePenMovesInside", stRectangle, 40, 20, 3, {1, 1, 39, 19}},
    };
    // ShapeFigureRect is computed without painting. A square in 40 by 20 takes side 20, centred at
    // (40 - 20) / 2 = 10. A circle in 20 by 40 gets a top of 10. A 3-pixel pen insets by 3 / 2 = 1
    // per side, and a 1-pixel pen by 0.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ShapeFigureRect(r.shape, r.w, r.h, r.pen), r.rect);
    }
}

// p = pen, b = brush, . = sentinel.
TEST_F(ShapeTest, FiguresInPenAndBrush) {
    const struct Row {
        const char* name;
        TShapeType shape;
        std::vector<std::string> picture;
    } rows[] = {
        {"rectangle", stRectangle, {"pppppppp", "pbbbbbbp", "pbbbbbbp", "pbbbbbbp", "pbbbbbbp", "pppppppp"}},
        {"ellipseLeavesTheCorners", stEllipse,
         {"..pppp..", ".pbbbbp.", "pbbbbbbp", "pbbbbbbp", ".pbbbbp.", "..pppp.."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TShape shape(nullptr);
        // An 8 by 6 shape with a one-pixel red pen and a blue brush. The ellipse's corners stay
        // sentinel.
        shape.SetBounds(0, 0, 8, 6);
        shape.SetShape(r.shape);
        shape.Pen()->SetColor(clRed);
        shape.Brush()->SetColor(clBlue);
        auto image = PaintControl(&shape, 0);
        EXPECT_EQ(Picture(*image, {{'p', clRed}, {'b', clBlue}, {'.', Sentinel}}), r.picture);
    }
}

TEST_F(ShapeTest, CircleIsSymmetricAndClearPartsStayUntouched) {
    TShape shape(nullptr);
    // A circle takes the short side, 21, centred across 31: left = (31 - 21) / 2 = 5.
    shape.SetBounds(0, 0, 31, 21);
    shape.SetShape(stCircle);
    shape.Pen()->SetColor(clRed);
    shape.Pen()->SetWidth(2);
    shape.Brush()->SetColor(clBlue);
    auto image = PaintControl(&shape, 0);
    const TRect pen = BoundsOf(*image, clRed);
    EXPECT_EQ(pen.Width(), 21);
    EXPECT_EQ(pen.Height(), 21);
    EXPECT_EQ(pen.Left, 5); // centred across the width
    // Pixel (5 + x, y) must equal (25 - x, 20 - y), a half turn about the centre (15, 10). ASSERT
    // stops at the first mismatch instead of reporting hundreds.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(PixelAt(*image, 5 + x, y), PixelAt(*image, 5 + 20 - x, 20 - y)) << x << "," << y;
    EXPECT_EQ(PixelAt(*image, 15, 10), ColorToRGB(clBlue));
    // Row 1 is still pen, since the pen is 2 wide; (5, 0) is the square's corner outside the
    // circle.
    EXPECT_EQ(PixelAt(*image, 15, 1), ColorToRGB(clRed)); // the pen is two pixels deep
    EXPECT_EQ(PixelAt(*image, 5, 0), ColorToRGB(Sentinel));

    // A clear brush leaves the interior unpainted, so the sentinel shows at the centre.
    shape.Brush()->SetStyle(bsClear);
    auto hollow = PaintControl(&shape, 0);
    EXPECT_EQ(PixelAt(*hollow, 15, 10), ColorToRGB(Sentinel));
    shape.Brush()->SetStyle(bsSolid);
    shape.Pen()->SetStyle(psClear);
    auto noPen = PaintControl(&shape, 0);
    EXPECT_EQ(CountOf(*noPen, clRed), 0);
    // Without a pen, the brush also fills the ring the pen would have covered.
    EXPECT_GT(CountOf(*noPen, clBlue), CountOf(*image, clBlue));
}

TEST_F(ShapeTest, ImagePlacesItsPicture) {
    const struct Row {
        const char* name;
        bool stretch, center;
        TRect rect;
    } rows[] = {
        {"topLeft", false, false, {0, 0, 4, 2}},
        {"centred", false, true, {3, 4, 7, 6}},
        {"stretched", true, false, {0, 0, 10, 10}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Checked both by the layout function and by painting. A centred 4 by 2 picture in 10 by
        // 10 starts at ((10 - 4) / 2, (10 - 2) / 2) = (3, 4).
        EXPECT_EQ(ImageDestRect({0, 0, 10, 10}, 4, 2, r.stretch, r.center), r.rect);
        TImage image(nullptr);
        image.SetBounds(0, 0, 10, 10);
        TBitmap* bitmap = image.Picture()->Bitmap();
        bitmap->SetSize(4, 2);
        bitmap->Canvas->Brush->SetColor(clGreen);
        bitmap->Canvas->FillRect(Rect(0, 0, 4, 2));
        image.SetStretch(r.stretch);
        image.SetCenter(r.center);
        auto painted = PaintControl(&image, 0);
        EXPECT_EQ(BoundsOf(*painted, clGreen), r.rect);
    }
}

TEST_F(ShapeTest, ImageAutoSizeAndTransparent) {
    TImage image(nullptr);
    image.SetBounds(0, 0, 10, 10);
    TBitmap source(3, 2);
    source.Canvas->Brush->SetColor(clYellow);
    source.Canvas->FillRect(Rect(0, 0, 3, 2));
    source.SetPixels(2, 0, clRed); // the bottom-left pixel (yellow) is the transparent colour
    // AutoSize is set before the graphic, so assigning the graphic resizes the image to 3 by 2.
    image.SetAutoSize(true);
    image.Picture()->SetGraphic(&source);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    image.SetTransparent(true);
    // The image passes its Transparent flag to the graphic.
    EXPECT_TRUE(image.Picture()->Graphic()->Transparent());
    auto painted = PaintControl(&image, 0);
    EXPECT_EQ(PixelAt(*painted, 2, 0), ColorToRGB(clRed));
    // The yellow top-left pixel matches the transparent colour and is skipped, leaving the
    // sentinel.
    EXPECT_EQ(PixelAt(*painted, 0, 0), ColorToRGB(Sentinel));
    // A new picture takes the flag too.
    image.Picture()->SetGraphic(&source);
    EXPECT_TRUE(image.Picture()->Graphic()->Transparent());
}

TEST_F(ShapeTest, PictureDataIsTheClassNameThenTheBitmapBlock) {
    TPicture picture;
    picture.Bitmap()->SetSize(2, 2);
    picture.Bitmap()->SetPixels(1, 1, clRed);
    TMemoryStream data;
    picture.WriteData(data);
    const std::vector<uint8_t>& bytes = data.Bytes();
    ASSERT_GT(bytes.size(), 14u);
    // A length byte of 7 followed by the class name: the first 8 bytes.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("\x07TBitmap"));
    // A little-endian 32-bit count follows the name.
    const uint32_t count = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (static_cast<uint32_t>(bytes[11]) << 24);
    // The count covers every byte after the 12-byte header.
    EXPECT_EQ(count, bytes.size() - 12);
    // The bitmap block begins with the BMP file signature.
    EXPECT_EQ(bytes[12], 'B');
    EXPECT_EQ(bytes[13], 'M');

    TPicture copy;
    TMemoryStream in(bytes);
    // Reading the written bytes back must recreate the 2 by 2 bitmap with its red pixel.
    copy.ReadData(in);
    ASSERT_NE(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(dynamic_cast<TBitmap*>(copy.Graphic())->Pixels(1, 1), clRed);

    // Bad data is an error that leaves the picture as it was.
    const struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"empty", {}},
        {"nameCutShort", {7, 'T', 'B'}},
        {"unknownClass", {5, 'T', 'I', 'c', 'o', 'n', 0, 0, 0, 0}},
        {"bitmapTruncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
    };
    // Every bad stream throws EInvalidGraphic and leaves the earlier 2-pixel-wide picture in
    // place. The truncated case keeps only 20 bytes while its count claims more.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        TMemoryStream s(b.bytes);
        EXPECT_THROW(copy.ReadData(s), EInvalidGraphic);
        EXPECT_EQ(copy.Width(), 2);
    }
    // An empty name empties the picture.
    TMemoryStream none(std::vector<uint8_t>{0});
    copy.ReadData(none);
    EXPECT_EQ(copy.Graphic(), nullptr);
}

} // namespace
} // namespace stdtest
