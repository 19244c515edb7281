#pragma once
// Data assets: typed records loaded from files under the content folder, read-only at run time.

#include "platform/engine/Handle.h"

namespace tp {

class DataAsset : public EngineObject {
public:
    ~DataAsset() override = default;
};

}  // namespace tp
