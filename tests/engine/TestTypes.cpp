/*
 * Registers the test components under the names, fields and operations that scene text and delayed
 * calls look up.
 */
#include "tests/engine/TestTypes.h"

#include "platform/engine/EventCodec.h"
#include "platform/engine/FieldCodec.h"

namespace tp::testing {

std::vector<std::string>& Recorder::Journal() {
    // Built on first use and shared by every Recorder, so lines stay until a test clears them.
    static std::vector<std::string> journal;
    return journal;
}

void RegisterTestTypes() {
    auto& r = TypeRegistry::Global();
    r.Register<Recorder, Behaviour>("Recorder")
        .Field("label", &Recorder::label)
        .Field("other", &Recorder::other)
        .Field("peer", &Recorder::peer)
        .Op("Ping", &Recorder::Ping)
        .Op("Say", &Recorder::Say);
    r.Register<LoudRecorder, Recorder>("LoudRecorder");
    r.Register<Emitter, Component>("Emitter").Field("fired", &Emitter::fired).Field("said", &Emitter::said);
}

}  // namespace tp::testing
