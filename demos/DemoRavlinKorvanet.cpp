/*
 * Starts the base-station demo with its texts, its adapter and the value 1001.
 */
#include "AdaptateurKorvanet.h"
#include "ProgrammeDemo.h"

int main(int argc, char** argv)
{
    return LanceDemo(argc, argv, TextesDemo::kKorvanet, [] { return std::make_unique<AdaptateurKorvanet>(); }, 1001);
}
