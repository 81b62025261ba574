#include "input_ui/ProgressDisplay.h"

#include <algorithm>
#include <cmath>

namespace Kestrum {

int ProgressDisplay::Percent(float progress) {
    // A NaN would pass the clamp untouched and its ceiling does not fit an int.
    if (std::isnan(progress)) return 0;
    // Kept in float on purpose: the label is defined by single-precision arithmetic.
    float scaled = std::clamp(progress, 0.0f, 1.0f) * 100.0f;
    return static_cast<int>(std::ceil(scaled));
}

std::string ProgressDisplay::PercentText(float progress) {
    return std::to_string(Percent(progress)) + "%";
}

void ProgressDisplay::Show(const eng::Ref<eng::Image>& fillBar, const eng::Ref<eng::Text>& percentText,
                           float progress) {
    if (fillBar) fillBar->SetFillAmount(progress);
    if (percentText) percentText->text = PercentText(progress);
}

} // namespace Kestrum
