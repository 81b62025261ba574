#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "analytics/AnalyticsEvent.h"
#include "analytics/AnalyticsSink.h"

namespace eng {

/// The analytics service: the game reports level progress here and the current sink delivers it. The default
/// sink, made on first use, is a JsonLinesSink in the user's data folder. Delivery never disturbs the game: the
/// first failure of a sink is logged as one warning, later ones are dropped silently.
class AnalyticsService {
public:
    /// Reports that level `level` started, was failed or was completed, with an event name and details (both may
    /// be empty).
    static void ProgressEvent(ProgressKind kind, int level, std::string_view eventName = {},
                              std::string_view details = {});

    /// Makes `sink` the one events go to (null: back to the default sink).
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);
    /// Makes a new sink of type S from `args` the current one and returns it.
    template <class S, class... A>
    static S& UseSink(A&&... args) {
        auto sink = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *sink;
        SetSink(std::move(sink));
        return ref;
    }
    /// The current sink (the default one is made here when none is set).
    static AnalyticsSink& Sink();
    /// Drops the current sink; the next event goes to a fresh default sink (engine reset).
    static void Reset();
};

} // namespace eng
