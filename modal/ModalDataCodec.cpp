#include "modal/ModalDataCodec.h"

namespace tp {

void FieldCodec<Halvern::UI::Modal::ModalData>::Read(Halvern::UI::Modal::ModalData& out,
                                                     const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object())
        return ctx.Error("expected a modal entry {\"identifier\": ..., \"prefab\": ...}, found " +
                         JsonTypeName(j));
    for (const auto& [key, value] : j.items()) {
        FieldScope scope(ctx, key);
        if (key == "identifier")
            FieldCodec<std::string>::Read(out.identifier, value, ctx);
        else if (key == "prefab")
            FieldCodec<TemplateRef>::Read(out.prefab, value, ctx);
        else
            ctx.Error("unknown key '" + key + "' (a modal entry has identifier, prefab)");
    }
}

}  // namespace tp
