// The data tools make the same vurlo.dat on every run: build it twice more and compare hashes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/allegro_env.h"

namespace {

std::uint64_t file_hash(const std::string &path)  // 64-bit FNV-1a
{
    std::ifstream in(path, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        h ^= static_cast<unsigned char>(*it);
        h *= 1099511628211ull;
    }
    // Reading stops at end of file; a file that cannot be opened or read through hashes to 0.
    return in.eof() || in.good() ? h : 0;
}

std::string make_data_file(const std::string &dir)
{
    std::string out = dir + "/vurlo.dat";
    // Each step runs only if the one before succeeded, so any failing tool makes system return
    // nonzero and fails the check.
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && '" +
                      build_path("tools/pictures/vurlo_pictures") + "' '" + dir + "' && '" +
                      build_path("tools/music/vurlo_music") + "' '" + dir + "' && bash '" +
                      source_path("tools/pack_data.sh") + "' '" + dir + "' '" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return out;
}

}  // namespace

TEST(same_every_build, two_runs_of_the_data_tools_make_the_same_vurlo_dat)
{
    std::string scratch = build_path("same-every-build");
    // Each run first wipes its own directory, so the two results come from separate builds.
    std::uint64_t first = file_hash(make_data_file(scratch + "/one"));
    std::uint64_t second = file_hash(make_data_file(scratch + "/two"));
    std::uint64_t built = file_hash(build_path("vurlo.dat"));
    std::printf("vurlo.dat hash %016llx\n", static_cast<unsigned long long>(built));
    // A nonzero hash shows the file was read; both new builds must also match the build's own
    // vurlo.dat.
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, built);
    // EXPECT failures do not abort, so the scratch directory is removed even after a failed check.
    std::system(("rm -rf '" + scratch + "'").c_str());
}
