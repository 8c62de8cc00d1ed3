// Cost of reading a bundle's Info.plist: an ordinary one, in both forms and
// as the catalogue reads it (file, shape check, parsing, conversion), and the
// crafted ones that the shape check refuses before the library sees them,
// beside the largest lists that are still read.
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <benchmark/benchmark.h>

#include "catalogue/PropertyList.h"
#include "mock/HostilePlists.h"
#include "mock/PlistFiles.h"
#include "outside/InfoPlist.h"
#include "outside/PlistShape.h"

namespace {

QVariantMap ordinaryInfo() {
    QVariantList types;
    for (int i = 0; i < 20; ++i)
        types.append(QVariantMap{
            {"CFBundleTypeExtensions", QVariantList{"ai", "ait"}},
            {"CFBundleTypeName", QStringLiteral("Adobe Illustrator Document %1").arg(i)},
            {"LSItemContentTypes", QVariantList{"com.adobe.illustrator.ai-image"}}});
    return {{"CFBundleVersion", "28.0.0"},
            {"CFBundleExecutable", "Adobe Illustrator"},
            {"CFBundleDocumentTypes", types}};
}

// The whole catalogue reading of the bytes, from a file.
void readAsFile(benchmark::State& state, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Info.plist");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::readFile(path));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_OrdinaryXml(benchmark::State& state) {
    readAsFile(state, PlistFiles::toXml(ordinaryInfo()));
}
void BM_OrdinaryBinary(benchmark::State& state) {
    readAsFile(state, PlistFiles::toBinary(ordinaryInfo()));
}
void BM_RefusedXmlNested200000(benchmark::State& state) {
    readAsFile(state, HostilePlists::deepXml("25.0.0", 200000));
}
void BM_RefusedBinaryNested40000(benchmark::State& state) {
    readAsFile(state, HostilePlists::deepBinary("25.0.0", 40000));
}
void BM_RefusedBinaryNested100000(benchmark::State& state) {
    readAsFile(state, HostilePlists::deepBinary("25.0.0", 100000));
}
void BM_RefusedBinaryShared40(benchmark::State& state) {
    readAsFile(state, HostilePlists::sharedBinary("25.0.0", 40));
}
void BM_RefusedZeroKey(benchmark::State& state) {
    readAsFile(state, HostilePlists::binaryWithZeroKey("25.0.0"));
}
// The most that is still read: a binary list whose shared values expand to
// half the limit, and a flat XML list of nearly as many values as allowed,
// read and converted whole.
void BM_ReadBinarySharedNearTheLimit(benchmark::State& state) {
    readAsFile(state, HostilePlists::sharedBinary("25.0.0", 14));
}
void BM_ReadXmlNearTheLimit(benchmark::State& state) {
    QByteArray bytes =
        "<plist><dict><key>CFBundleVersion</key><string>1</string><key>A</key><array>";
    for (std::uint64_t i = 0; i + 16 < PlistShape::kMaxValues; ++i)
        bytes += "<string>a</string>";
    readAsFile(state, bytes + "</array></dict></plist>");
}

} // namespace

BENCHMARK(BM_OrdinaryXml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrdinaryBinary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedXmlNested200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedBinaryNested40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedBinaryNested100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedBinaryShared40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedZeroKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBinarySharedNearTheLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXmlNearTheLimit)->Unit(benchmark::kMillisecond);
