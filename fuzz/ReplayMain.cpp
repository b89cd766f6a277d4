// Runs a fuzz target over files and directories of saved inputs, for builds without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Hands each saved input to the linked fuzz target in a single process, walking directories
// recursively. The target's return value is ignored: a failing input shows itself by ending the
// process, so the count is printed only when none did.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
	int count = 0;
	for (int i = 1; i < argc; i++) {
		std::filesystem::path root(argv[i]);
		if (std::filesystem::is_directory(root)) {
			for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
				if (entry.is_regular_file()) {
					RunFile(entry.path());
					count++;
				}
			}
		} else {
			RunFile(root);
			count++;
		}
	}
	std::printf("replayed %d inputs\n", count);
	// A run that replayed nothing counts as a failure.
	return count > 0 ? 0 : 1;
}
