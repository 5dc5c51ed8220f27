#pragma once
// Templates: named recipes that build a game object and its children. The game's resources
// are a registry of templates by name; fields also hold templates directly.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;

struct TemplateData {
  std::string name;
  // Fills a fresh, active root object (already named after the template): components,
  // children, its own transform. Hooks run only after the whole copy is built.
  std::function<void(GameObject&)> build;
};
using Template = std::shared_ptr<const TemplateData>;

inline Template MakeTemplate(std::string name, std::function<void(GameObject&)> build) {
  return std::make_shared<const TemplateData>(TemplateData{std::move(name), std::move(build)});
}

class Resources {
 public:
  void Register(const Template& t) { templates_[t->name] = t; }
  void Register(std::string name, const Template& t) { templates_[std::move(name)] = t; }
  // nullptr when no template has that name.
  Template Find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace engine
