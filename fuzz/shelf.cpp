// Fuzz target for the shelf file: any bytes, as the file "numilo_shelf" in the settings
// directory, are read as the shelf reads them at start and restored onto a shelf in a shown
// window, with the calculator's add-on registered beside the build's programs. The shelf either
// refuses them or comes out within its bounds, and its own archive restores the same
// replicants on a fresh shelf.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/ViewFuzzSupport.h"
#include "platform/app/ArchiveBounds.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/shelf/ShelfFile.h"
#include "platform/shelf/ShelfView.h"

namespace {

constexpr BRect kShelfFrame(0, 0, 1023, 767);

// A settings directory of the run's own, and the window the shelves are shown in.
struct Stage {
	std::string shelfPath;
	BWindow* window = nullptr;

	Stage()
	{
		// Under $TMPDIR, as the tests' directories are.
		std::string directory = std::filesystem::temp_directory_path() / "numilo-fuzz-shelf-XXXXXX";
		Check(mkdtemp(directory.data()) != nullptr);
		setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
		shelfPath = directory + "/" + ShelfFile::kFileName;
		window = new BWindow(kShelfFrame, "fuzz", B_TITLED_WINDOW, 0);
		window->Show();
	}
};

Stage& TheStage()
{
	static Stage* sStage = new Stage;
	return *sStage;
}

void WriteShelfFile(const std::string& path, const uint8_t* data, size_t size)
{
	FILE* file = fopen(path.c_str(), "wb");
	Check(file != nullptr);
	Check(size == 0 || fwrite(data, 1, size, file) == size);
	Check(fclose(file) == 0);
}

// A shelf in the stage's window holding the replicants of stored; *archive receives its own.
int32 Restore(Stage& stage, const BMessage& stored, BMessage* archive)
{
	auto* shelf = new ShelfView(kShelfFrame);
	stage.window->AddChild(shelf);
	const int32 restored = shelf->RestoreReplicants(stored);
	Check(restored == shelf->CountReplicants());
	Check(shelf->CountReplicants() <= kMaxChildViews);
	Check(shelf->ArchiveReplicants(archive) == B_OK);
	Check(stage.window->RemoveChild(shelf));
	delete shelf;
	return restored;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	StartApplication();
	Stage& stage = TheStage();
	WriteShelfFile(stage.shelfPath, data, size);
	BMessage stored;
	if (!ShelfFile::Read(&stored))
		return 0;
	stage.window->Lock();
	BMessage archive;
	const int32 restored = Restore(stage, stored, &archive);
	BMessage again;
	Check(Restore(stage, archive, &again) == restored);
	stage.window->Unlock();
	return 0;
}
