// The calculator's entry point.
#include "app/Numilo.h"
#include "app/CalcApplication.h"

CalcApplication* gCalcApp = nullptr;

int main()
{
	gCalcApp = new CalcApplication(sCalcDesc, sAppSig, sCalcName);
	gCalcApp->Run();
	delete gCalcApp;
	gCalcApp = nullptr;
	return 0;
}
