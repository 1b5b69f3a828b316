#pragma once
// What registration gave: a table from a class's ProgID (with or without its version) to the
// function that makes an object of it, with the description the class was registered under.
// Programs register their classes at start-up; hosts create by name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ravlin::platform {

class ClassFactory {
 public:
  using Make = std::function<std::shared_ptr<void>()>;
  struct Entry {
    std::string progId;         // "Library.Class.1"
    std::string description;
    Make make;
  };

  // The one table of the process.
  static ClassFactory& instance();

  // Registers under progId and under its version-independent form (the progId without its last
  // ".n"). A second registration of a name replaces the first.
  void registerClass(const std::string& progId, const std::string& description, Make make);
  void unregisterClass(const std::string& progId);
  // nullptr for an unregistered name. The caller knows the type it asked for.
  std::shared_ptr<void> create(const std::string& progId) const;
  template <class T>
  std::shared_ptr<T> createAs(const std::string& progId) const {
    return std::static_pointer_cast<T>(create(progId));
  }
  const Entry* find(const std::string& progId) const;
  std::vector<std::string> names() const;

 private:
  static std::string versionIndependent(const std::string& progId);
  std::map<std::string, Entry> entries_;
};

}  // namespace ravlin::platform
