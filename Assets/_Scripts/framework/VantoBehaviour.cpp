#include "framework/VantoBehaviour.h"

#include <algorithm>

namespace Vanto {

std::vector<eng::Ref<VantoBehaviour>> VantoBehaviour::Behaviours;

namespace {

// Broadcasts can nest (a level hook may raise another level event). Removals asked for during a pass wait until
// the outermost pass ends, so no pass ever sees its list shrink under it, even with immediate destruction.
int broadcastDepth = 0;
std::vector<eng::Ref<VantoBehaviour>> heldRemovals;

void RemoveFirst(std::vector<eng::Ref<VantoBehaviour>>& list, const eng::Ref<VantoBehaviour>& entry) {
    // Handles compare by slot and generation, so this finds the entry even after its behaviour has gone.
    auto it = std::find(list.begin(), list.end(), entry);
    if (it != list.end()) list.erase(it);
}

} // namespace

void VantoBehaviour::OnCreate() {
    Behaviours.emplace_back(this);
}

void VantoBehaviour::OnDestroy() {
    if (broadcastDepth > 0)
        heldRemovals.emplace_back(this);
    else
        RemoveFirst(Behaviours, eng::Ref<VantoBehaviour>(this));
}

void VantoBehaviour::DropStaleEntries() {
    std::erase_if(Behaviours, [](const auto& ref) { return !ref; });
}

template <class Hook>
void VantoBehaviour::Broadcast(Hook hook) {
    // A hook that throws still ends the pass properly: the depth goes back and held removals are applied.
    struct Scope {
        Scope() { ++broadcastDepth; }
        ~Scope() {
            if (--broadcastDepth > 0) return;
            std::vector<eng::Ref<VantoBehaviour>> held;
            held.swap(heldRemovals);
            for (const auto& entry : held)
                RemoveFirst(Behaviours, entry);
        }
    } scope;
    // The count is read afresh on every step: a behaviour registered by a hook during the pass hears the same
    // event in the same pass. Disabled behaviours hear it too; only destroyed ones are passed over.
    for (size_t i = 0; i < Behaviours.size(); ++i) {
        VantoBehaviour* behaviour = Behaviours[i].Get();
        if (behaviour) hook(*behaviour);
    }
}

void VantoBehaviour::TriggerLevelInitialized() {
    Broadcast([](VantoBehaviour& b) { b.OnLevelInitialized(); });
}

void VantoBehaviour::TriggerLevelStarted() {
    Broadcast([](VantoBehaviour& b) { b.OnLevelStarted(); });
}

void VantoBehaviour::TriggerLevelFinished(bool success) {
    Broadcast([success](VantoBehaviour& b) { b.OnLevelFinished(success); });
}

void VantoBehaviour::TriggerLevelClosed() {
    Broadcast([](VantoBehaviour& b) { b.OnLevelClosed(); });
}

} // namespace Vanto
