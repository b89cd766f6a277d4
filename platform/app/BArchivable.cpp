// BArchivable and the registry of instantiation functions behind instantiate_object.
// Implemented: "class" from the dynamic type, registration at static initialisation, lookup by
// any item of "class", validation against the archive bounds.
#include "platform/app/BArchivable.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/app/ArchiveBounds.h"
#include "platform/app/BMessage.h"

namespace {

struct Registry {
	std::mutex lock;
	std::map<std::string, instantiation_func, std::less<>> functions;
};

// Built on first use, so registrars in other units may run in any order.
Registry& TheRegistry()
{
	static Registry registry;
	return registry;
}

// The C++ name of a dynamic type, as written in source ("CalcView", "ns::Thing").
std::string ClassName(const std::type_info& type)
{
	int status = 0;
	std::unique_ptr<char, decltype(&std::free)> name(
	    abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
	return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

} // namespace

BArchivable::BArchivable(BMessage*)
{
}

status_t BArchivable::Archive(BMessage* into, bool) const
{
	if (into == nullptr)
		return B_BAD_VALUE;
	return into->AddString("class", ClassName(typeid(*this)).c_str());
}

BArchivable* BArchivable::Instantiate(BMessage*)
{
	return nullptr;
}

BArchivableRegistrar::BArchivableRegistrar(const char* className, instantiation_func func)
{
	register_instantiation_func(className, func);
}

void register_instantiation_func(const char* className, instantiation_func func)
{
	if (className == nullptr || func == nullptr)
		return;
	Registry& registry = TheRegistry();
	std::lock_guard guard(registry.lock);
	registry.functions[className] = func;
}

instantiation_func find_instantiation_func(const char* className)
{
	if (className == nullptr)
		return nullptr;
	Registry& registry = TheRegistry();
	std::lock_guard guard(registry.lock);
	auto found = registry.functions.find(std::string_view(className));
	return found == registry.functions.end() ? nullptr : found->second;
}

BArchivable* instantiate_object(BMessage* archive)
{
	if (archive == nullptr)
		return nullptr;
	const char* className = nullptr;
	for (int32 i = 0; archive->FindString("class", i, &className) == B_OK; i++) {
		if (instantiation_func func = find_instantiation_func(className))
			return func(archive);
	}
	return nullptr;
}

bool validate_instantiation(BMessage* archive, const char* className)
{
	if (archive == nullptr || className == nullptr)
		return false;
	const char* name = nullptr;
	for (int32 i = 0; archive->FindString("class", i, &name) == B_OK; i++) {
		if (strcmp(name, className) == 0)
			return archive_within_bounds(archive);
	}
	return false;
}
