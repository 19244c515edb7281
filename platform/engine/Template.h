#pragma once
// An object template: a scene-file fragment describing one object and everything beneath it.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tp {

class Template {
public:
    Template(std::string path, nlohmann::json object) : path_(std::move(path)), object_(std::move(object)) {}
    const std::string& path() const { return path_; }  // relative to the content folder
    const nlohmann::json& object() const { return object_; }

private:
    std::string path_;
    nlohmann::json object_;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace tp
