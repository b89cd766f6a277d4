// The calculator's entry point.
#include "app/Numilo.h"
#include "app/CalcApplication.h"
#include "app/CommandLine.h"

CalcApplication* gCalcApp = nullptr;

int main(int argc, char** argv)
{
	if (const std::optional<int> status = AnswerInformationOptions(argc, argv))
		return *status;
	gCalcApp = new CalcApplication(sCalcDesc, sAppSig, sCalcName, argc, argv);
	gCalcApp->Run();
	// The destructor stores the settings, so this must follow Run(); the pointer is cleared only
	// once that is done.
	delete gCalcApp;
	gCalcApp = nullptr;
	return 0;
}
