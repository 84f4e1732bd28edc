/*
 * Scores a rendered terminal view against the true picture. The truth is first scaled to the
 * view's pixel size, then both are turned from bytes into linear light, blurred twice with
 * different widths, and compared pixel by pixel in Lab. MeasureScreen only works out which cells
 * hold the picture and hands their rendering to MeasureView, so both entry points give figures on
 * the same scale.
 */
#include "view_error.h"

#include <algorithm>
#include <cmath>

#include "platform/terminal/area_scaler.h"
#include "platform/terminal/cell_layout.h"
#include "platform/terminal/lab_colour.h"

namespace {

struct LinearImage {
    int width;
    int height;
    std::vector<float> values;  // three a pixel
};

// Index of a pixel's first channel; the other two follow it. In an image 10 wide, (2, 1) gives (10
// + 2) * 3 = 36.
std::size_t At(int x, int y, int width) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

LinearImage Linear(const std::vector<std::uint8_t>& rgb, int width, int height) {
    LinearImage image{width, height, std::vector<float>(rgb.size())};
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        image.values[i] = LinearFromByte(rgb[i]);
    }
    return image;
}

// Weights out to three sigmas, beyond which a Gaussian adds almost nothing. A sigma of 0.5 gives
// radius 2 and five weights, the middle one about 0.79. Sigma must be above zero, as it is divided
// by.
std::vector<float> Kernel(double sigma) {
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> weights(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-0.5 * i * i / (sigma * sigma));
        weights[static_cast<std::size_t>(i + radius)] = static_cast<float>(w);
        sum += w;
    }
    // The cut-off tails and the sampling leave a sum other than 1; dividing by it keeps a flat
    // area at its brightness after the blur.
    for (float& w : weights) {
        w = static_cast<float>(w / sum);
    }
    return weights;
}

// One pass along x (step 1) or y, the edge pixels repeated beyond the edge.
LinearImage BlurAlong(const LinearImage& in, double sigma, bool across) {
    const std::vector<float> kernel = Kernel(sigma);
    const int radius = static_cast<int>(kernel.size() / 2);
    LinearImage out{in.width, in.height, std::vector<float>(in.values.size())};
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float sum[3] = {0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const int sx = across ? std::clamp(x + k, 0, in.width - 1) : x;
                const int sy = across ? y : std::clamp(y + k, 0, in.height - 1);
                const float w = kernel[static_cast<std::size_t>(k + radius)];
                const float* pixel = &in.values[At(sx, sy, in.width)];
                for (int c = 0; c < 3; ++c) {
                    sum[c] += w * pixel[c];
                }
            }
            float* target = &out.values[At(x, y, in.width)];
            for (int c = 0; c < 3; ++c) {
                target[c] = sum[c];
            }
        }
    }
    return out;
}

// A two-dimensional Gaussian is the product of one across and one down, so two passes give the
// full blur at a cost that grows with the radius, not its square.
LinearImage Blur(const LinearImage& image, double sigmaAcross, double sigmaDown) {
    return BlurAlong(BlurAlong(image, sigmaAcross, true), sigmaDown, false);
}

// Both images must have the same size: the pixel count comes from a alone and also indexes b. The
// root is taken for each pixel before averaging, so the result is a mean distance, not a root mean
// square. Empty images give 0.
double MeanDifference(const LinearImage& a, const LinearImage& b) {
    double sum = 0;
    const std::size_t pixels = a.values.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        const LabColour x = LabFromLinear(a.values[3 * i], a.values[3 * i + 1], a.values[3 * i + 2]);
        const LabColour y = LabFromLinear(b.values[3 * i], b.values[3 * i + 1], b.values[3 * i + 2]);
        sum += std::sqrt(static_cast<double>(SquaredDistance(x, y)));
    }
    return pixels == 0 ? 0 : sum / static_cast<double>(pixels);
}

}  // namespace

ViewError MeasureView(const ViewedPixels& seen, const Picture& truth) {
    std::vector<std::uint8_t> scaled;
    AreaScaler(truth.width, truth.height, seen.width, seen.height)
        .Scale(truth, {0, 0, seen.width, seen.height}, scaled);
    const LinearImage shown = Linear(seen.rgb, seen.width, seen.height);
    const LinearImage wanted = Linear(scaled, seen.width, seen.height);
    // Dividing by 4.0 keeps the fraction of a cell size that is not a multiple of four.
    constexpr double QuarterAcross = ViewCellWidth / 4.0, QuarterDown = ViewCellHeight / 4.0;
    return {MeanDifference(Blur(shown, QuarterAcross, QuarterDown), Blur(wanted, QuarterAcross, QuarterDown)),
            MeanDifference(Blur(shown, ViewCellWidth, ViewCellHeight), Blur(wanted, ViewCellWidth, ViewCellHeight))};
}

ViewError MeasureScreen(const AnsiScreen& screen, const Picture& truth) {
    const CellLayout layout = FitPicture({screen.Columns(), screen.Rows()}, AspectChoice::Monitor);
    return MeasureView(ViewOf(screen, {layout.left, layout.top, layout.columns, layout.rows}), truth);
}
