#pragma once
// Component types the engine tests build scenes from.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace tp::testing {

// Writes each notification it gets to a shared journal as "name:event".
class Recorder : public Behaviour {
public:
    static std::vector<std::string>& Journal();
    std::string label = "r";
    Handle<GameObject> other;
    Handle<Recorder> peer;
    int pings = 0;
    void Ping() { ++pings; Journal().push_back(label + ":ping"); }
    void Say(const std::string& s) { Journal().push_back(label + ":say " + s); }

protected:
    void Awake() override { Journal().push_back(label + ":wake"); }
    void OnEnable() override { Journal().push_back(label + ":enable"); }
    void Start() override { Journal().push_back(label + ":start"); }
    void Update() override { Journal().push_back(label + ":update"); }
    void OnDisable() override { Journal().push_back(label + ":disable"); }
    void OnDestroy() override { Journal().push_back(label + ":destroy"); }
};

// A subclass, to check that look-up by a base type finds it.
class LoudRecorder : public Recorder {};

class Emitter : public Component {
public:
    Event<> fired;
    Event<std::string> said;
};

void RegisterTestTypes();

}  // namespace tp::testing
