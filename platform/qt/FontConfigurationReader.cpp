#include "platform/qt/FontConfigurationReader.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>

// The thread runs on another processor than its creator's where the process may use one: the
// scheduler often starts a new thread beside its creator, and the two then take turns on one
// processor until one of them is moved.
FontConfigurationReader::FontConfigurationReader()
{
	pthread_attr_t attributes;
	if (pthread_attr_init(&attributes) != 0)
		return;
	cpu_set_t processors;
	const int here = sched_getcpu();
	if (here >= 0 && pthread_getaffinity_np(pthread_self(), sizeof processors, &processors) == 0 &&
	    CPU_ISSET(here, &processors) && CPU_COUNT(&processors) > 1) {
		CPU_CLR(here, &processors);
		pthread_attr_setaffinity_np(&attributes, sizeof processors, &processors);
	}
	fStarted = pthread_create(&fThread, &attributes, Read, nullptr) == 0;
	pthread_attr_destroy(&attributes);
}

FontConfigurationReader::~FontConfigurationReader()
{
	if (fStarted)
		pthread_join(fThread, nullptr);
}

void* FontConfigurationReader::Read(void*)
{
	FcInit();
	return nullptr;
}
