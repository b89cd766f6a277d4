// numilo-shelf: the platform's desktop shelf, which hosts views dragged out of other programs
// by their handles as replicants, and keeps them from one run to the next.
#include "platform/shelf/ShelfApplication.h"
#include "platform/shelf/ShelfCommandLine.h"

int main(int argc, char** argv)
{
	if (const std::optional<int> status = AnswerShelfInformationOptions(argc, argv))
		return *status;
	ShelfApplication shelf(argc, argv);
	shelf.Run();
	return 0;
}
