#pragma once
// Reads a database entry from its asset file: {"identifier": TEXT, "prefab": TEMPLATE-PATH}.

#include "modal/ModalDatabase.h"
#include "platform/engine/FieldCodec.h"

namespace tp {

template <>
struct FieldCodec<Halvern::UI::Modal::ModalData> {
    static void Read(Halvern::UI::Modal::ModalData& out, const nlohmann::json& j, FieldContext& ctx);
};

}  // namespace tp
