/*
 * Plays curve effects, with the Juice calls forwarding to the single manager. Run starts a
 * coroutine that writes the target's transform once a frame, and the map from hash to routine
 * handle records what is running. An entry leaves the map when its routine finishes, is stopped or
 * is replaced.
 */
#include "utilities/JuiceManager.h"

#include <stdexcept>

#include "core/Log.h"
#include "core/Time.h"

namespace Kestrum::_Core::Utilities {

void Juice::Run() const {
    // A missing manager is only logged here, whereas Stop throws, as it does for an effect that is
    // not running.
    if (JuiceManager* manager = JuiceManager::I())
        manager->Run(*this);
    else
        eng::Log::Error("Juice.Run: there is no JuiceManager in the scene to play the effect");
}

void Juice::Stop() const {
    if (JuiceManager* manager = JuiceManager::I())
        manager->Stop(*this);
    else
        throw std::out_of_range("JuiceManager.Stop: the effect is not running (there is no JuiceManager)");
}

void Juice::ReflectRecord(eng::RecordBuilder<Juice>& record) {
    record.Field("hash", &Juice::hash)
        .Field("targetTransform", &Juice::targetTransform)
        .Field("juiceCurves", &Juice::juiceCurves)
        .Field("duration", &Juice::duration);
}

void JuiceManager::Run(const Juice& juiceToRun) {
    auto running = _juiceRoutines.find(juiceToRun.hash);
    if (running != _juiceRoutines.end()) {
        // A stopped routine never reaches its own erase, so the entry is removed here.
        StopRoutine(running->second);
        _juiceRoutines.erase(running);
    }
    // The first step runs inside StartRoutine, before the entry exists: an effect can end within its first step
    // only on a later frame, so the entry added here is always the live one.
    eng::RoutineHandle handle = StartRoutine(Effect(juiceToRun));
    _juiceRoutines[juiceToRun.hash] = handle;
}

void JuiceManager::Stop(const Juice& juice) {
    auto running = _juiceRoutines.find(juice.hash);
    if (running == _juiceRoutines.end())
        throw std::out_of_range("JuiceManager.Stop: no effect is running under hash " + juice.hash.ToString());
    StopRoutine(running->second);
    _juiceRoutines.erase(running);
    // The routine is already stopped, so nothing overwrites these end values afterwards.
    EvaluateValues(juice, 1.0f);
}

// Takes the juice by value: the copy lives in the coroutine frame, so the caller's record may
// change or go away during the run.
eng::Routine JuiceManager::Effect(Juice juice) {
    float t = 0.0f;
    const float d = juice.duration;
    float ratio = 0.0f;
    do {
        // Time advances before the first write. With a duration of 0.2 and frames of 0.08 s the
        // ratios are 0.4, 0.8 and 1.2; the loop ends one frame after that.
        t += eng::Time::DeltaTime();
        ratio = t / d;
        EvaluateValues(juice, ratio);
        co_await eng::NextFrame{};
    } while (ratio < 1.0f);
    // The last ratio may have passed 1, so the end pose is written exactly.
    EvaluateValues(juice, 1.0f);
    _juiceRoutines.erase(juice.hash);
}

void JuiceManager::EvaluateValues(const Juice& juice, float ratio) {
    eng::Transform* target = juice.targetTransform.Get();
    const JuiceCurves* c = juice.juiceCurves.Get();
    // With the target or curves gone nothing is written, but the routine still runs out its time
    // and removes its entry.
    if (!target || !c) return;
    // Absolute values: the curves carry the rest pose themselves.
    if (c->effectsPosition)
        target->SetLocalPosition(
            {c->xPosCurve.Evaluate(ratio), c->yPosCurve.Evaluate(ratio), c->zPosCurve.Evaluate(ratio)});
    if (c->effectsScale)
        target->SetLocalScale(
            {c->xScaleCurve.Evaluate(ratio), c->yScaleCurve.Evaluate(ratio), c->zScaleCurve.Evaluate(ratio)});
    if (c->effectsRotation)
        target->SetLocalEulerAngles(
            {c->xRotationCurve.Evaluate(ratio), c->yRotationCurve.Evaluate(ratio), c->zRotationCurve.Evaluate(ratio)});
}

} // namespace Kestrum::_Core::Utilities
