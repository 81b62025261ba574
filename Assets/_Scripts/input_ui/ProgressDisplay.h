#pragma once

#include <string>

#include "core/Object.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace Kestrum {

/// How the HUD shows level progress: a fill bar and a whole percent. Stateless.
class ProgressDisplay {
public:
    /// The whole percent shown for `progress`: clamped to 0..1, times 100, rounded up, all in single precision (so
    /// 0.3 shows 31, as 0.3f * 100 lands just above 30). Not-a-number counts as 0.
    static int Percent(float progress);
    /// The percent label for `progress`: the whole percent in plain digits followed by "%" ("31%").
    static std::string PercentText(float progress);
    /// Sets the fill bar's amount to `progress` (the widget keeps it within 0..1) and the label to PercentText;
    /// an absent widget is left out.
    static void Show(const eng::Ref<eng::Image>& fillBar, const eng::Ref<eng::Text>& percentText, float progress);
};

} // namespace Kestrum
