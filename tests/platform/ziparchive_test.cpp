// ZIP archives of named members: written whole and read back as Python's zipfile sees them,
// a save over an old archive keeping none of its members, and hostile archives (paths, "..",
// duplicates, links, directories, extra and encrypted members, an inflation bomb, a cut
// archive) refused before anything is handed out; a member streamed from its source as it is
// packed.
#include "platform/zip/ziparchive.h"
#include "platform/files.h"
#include "platform/le.h"
#include "tests/support/python.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <zip.h>

using namespace platform::zip;

namespace {

using testsupport::python;

const MemberCaps kCaps = {{QStringLiteral("A.sys"), 100}, {QStringLiteral("b.oc2"), 1 << 20}};

} // namespace

TEST(ZipArchive, MembersWrittenAreWhatPythonListsAndWhatComesBack)
{
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("view.vdb"));
    QByteArray big(300000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    ASSERT_TRUE(WriteArchive(path, {{QStringLiteral("A.sys"), QByteArray("abc\0def", 7)}, {QStringLiteral("b.oc2"), big}}));
    EXPECT_EQ(python(QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
                                    "print(','.join(i.filename+':'+str(i.file_size)+':'+str(i.compress_type) for i in z.infolist()))\n"
                                    "assert z.testzip() is None"),
                     {path}),
              QStringLiteral("A.sys:7:8,b.oc2:300000:8"));
    ReadResult r = ReadArchive(path, kCaps);
    ASSERT_TRUE(r.ok()) << int(r.error);
    EXPECT_EQ(r.members.size(), 2u);
    EXPECT_EQ(r.members[QStringLiteral("A.sys")], QByteArray("abc\0def", 7));
    EXPECT_EQ(r.members[QStringLiteral("b.oc2")], big);

    // A save over it is a new archive: the old member that is not saved again is gone.
    ASSERT_TRUE(WriteArchive(path, {{QStringLiteral("A.sys"), QByteArray("x")}}));
    r = ReadArchive(path, kCaps);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.members.size(), 1u);
    EXPECT_EQ(r.members[QStringLiteral("A.sys")], QByteArray("x"));
    // A folder that cannot take the file: false and nothing there.
    EXPECT_FALSE(WriteArchive(tmp.path(QStringLiteral("no/such/x.vdb")), {{QStringLiteral("A.sys"), "x"}}));
}

// A block in a member's directory entry goes beside its bytes: the member reads the same, its
// archive opens under the same caps, Python lists and tests it, the directory lists the same names,
// and the block comes back by its id (none for another id or another member).
TEST(ZipArchive, ABlockInAMembersDirectoryEntryLeavesTheArchiveAsItWasToAReaderThatPassesItOver)
{
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("view.vdb"));
    const QByteArray block("\x01\x00\xfe\xff block", 10);
    MadeMember a{QStringLiteral("A.sys"), [] { return QByteArray("abc"); }, 3, {}, {{0x4654, block}}};
    MadeMember b{QStringLiteral("b.oc2"), [] { return QByteArray("defg"); }, 4, {}, {}};
    ASSERT_TRUE(WriteArchive(path, std::vector<MadeMember>{a, b}));
    EXPECT_EQ(python(QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
                                    "print(','.join(i.filename+':'+str(i.file_size) for i in z.infolist()))\n"
                                    "assert z.testzip() is None"),
                     {path}),
              QStringLiteral("A.sys:3,b.oc2:4"));
    EXPECT_EQ(MemberNames(path), (std::vector<QString>{QStringLiteral("A.sys"), QStringLiteral("b.oc2")}));
    ArchiveReader r;
    ASSERT_TRUE(r.openFile(path, kCaps).ok());
    QByteArray bytes;
    ASSERT_EQ(r.read(QStringLiteral("A.sys"), bytes), ReadError::None);
    EXPECT_EQ(bytes, QByteArray("abc"));
    EXPECT_EQ(r.extraField(QStringLiteral("A.sys"), 0x4654), block);
    EXPECT_TRUE(r.extraField(QStringLiteral("A.sys"), 0x4655).isNull());
    EXPECT_TRUE(r.extraField(QStringLiteral("b.oc2"), 0x4654).isNull());
    // Without the block, the members are the same.
    a.extra.clear();
    EXPECT_EQ(ReadArchive(path, kCaps).members, ReadArchiveBytes(ArchiveBytes(std::vector<MadeMember>{a, b}), kCaps).members);
}

// A writer that lets events run asks between the blocks it packs and writes: asked to stop at
// any of them, it leaves the old archive as it was and no temporary beside it; never asked to
// stop, it writes the archive whole.
TEST(ZipArchive, AWriteAskedToStopBetweenBlocksLeavesTheOldArchive)
{
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("view.vdb"));
    ASSERT_TRUE(WriteArchive(path, {{QStringLiteral("A.sys"), QByteArray("old")}}));
    const QByteArray old = testutil::readFile(path);
    QByteArray big(3 << 20, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((qint64(i) * 7919) % 253);
    const std::vector<MadeMember> members{{QStringLiteral("A.sys"), [] { return QByteArray("new"); }, 3, {}, {}},
                                          {QStringLiteral("b.oc2"), [&big] { return big; }, big.size(), {}, {}}};
    int asked = 0;
    ASSERT_TRUE(WriteArchive(path, members, 9, nullptr, [&] { return ++asked > 0; }));
    EXPECT_GT(asked, 10) << "asked block by block";
    const MemberCaps caps = {{QStringLiteral("A.sys"), 100}, {QStringLiteral("b.oc2"), 4 << 20}};
    EXPECT_TRUE(ReadArchive(path, caps).members[QStringLiteral("b.oc2")] == big);
    for (const int stopAt : {1, asked / 2, asked}) {
        SCOPED_TRACE(stopAt);
        // Written again for each stop: its members' times are those of this write.
        ASSERT_TRUE(WriteArchive(path, {{QStringLiteral("A.sys"), QByteArray("old")}}));
        const QByteArray before = testutil::readFile(path);
        ASSERT_EQ(ReadArchive(path, caps).members, ReadArchiveBytes(old, caps).members);
        int n = 0;
        QString why;
        EXPECT_FALSE(WriteArchive(path, members, 9, &why, [&] { return ++n < stopAt; }));
        EXPECT_EQ(testutil::readFile(path), before);
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("view.vdb")});
    }
}

TEST(ZipArchive, HostileArchivesAreRefusedWhole)
{
    testutil::TempDir tmp;
    // Each archive by Python's zipfile: "name=text" members, "@name" a link, "name/" a folder.
    const QString make = QStringLiteral(
        "import zipfile,sys,warnings\nwarnings.simplefilter('ignore')\n"
        "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
        "for m in sys.argv[2:]:\n"
        "  if m.startswith('@'):\n"
        "    i=zipfile.ZipInfo(m[1:]); i.create_system=3; i.external_attr=(0o120777<<16); z.writestr(i,'/etc/passwd')\n"
        "  elif m.endswith('/'):\n"
        "    z.writestr(zipfile.ZipInfo(m),'')\n"
        "  elif m.startswith('*'):\n"
        "    z.writestr(m[1:], b'\\0'*5000000)\n"
        "  else:\n"
        "    n,v=m.split('=',1); z.writestr(n,v)\n"
        "z.close()\n");
    const struct {
        const char* name;
        QStringList members;
        ReadError error;
    } cases[] = {
        {"parent", {"A.sys=1", "../x=2"}, ReadError::BadName},
        {"absolute", {"/tmp/x=1"}, ReadError::BadName},
        {"subfolder", {"sub/A.sys=1"}, ReadError::BadName},
        {"backslash", {"..\\A.sys=1"}, ReadError::BadName},
        {"duplicate", {"A.sys=1", "a.SYS=2"}, ReadError::Duplicate},
        {"link", {"@b.oc2"}, ReadError::Link},
        {"folder", {"A.sys/"}, ReadError::Directory},
        {"extra", {"A.sys=1", "notes.txt=2"}, ReadError::Unexpected},
        {"over the cap", {"A.sys=" + QString(101, u'x')}, ReadError::TooLarge},
        {"bomb", {"*b.oc2"}, ReadError::TooLarge},
    };
    for (const auto& c : cases) {
        const QString path = tmp.path(QString::fromLatin1(c.name) + QStringLiteral(".vdb"));
        python(make, QStringList{path} + c.members);
        const ReadResult r = ReadArchive(path, kCaps);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_TRUE(r.members.empty()) << c.name;
    }
    // Letter case aside, a member comes back under the name asked for.
    const QString mixed = tmp.path(QStringLiteral("mixed.vdb"));
    python(make, {mixed, QStringLiteral("a.SYS=ok")});
    ReadResult r = ReadArchive(mixed, kCaps);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.members[QStringLiteral("A.sys")], QByteArray("ok"));

    // A cut archive, an empty file and no file.
    const QByteArray whole = ArchiveBytes({{QStringLiteral("b.oc2"), QByteArray(5000, 'q')}});
    ASSERT_FALSE(whole.isEmpty());
    for (int keep : {0, 10, int(whole.size()) / 2, int(whole.size()) - 1})
        EXPECT_EQ(ReadArchiveBytes(whole.left(keep), kCaps).error, ReadError::Open) << keep;
    EXPECT_EQ(ReadArchive(tmp.path(QStringLiteral("none.vdb")), kCaps).error, ReadError::Open);
    // A member whose data were damaged fails its check.
    QByteArray damaged = whole;
    damaged[40] = char(damaged[40] ^ 0x55);
    const ReadResult d = ReadArchiveBytes(damaged, kCaps);
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.members.empty());
}

TEST(ZipArchive, AnEncryptedMemberIsRefused)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    zip_source_keep(buffer);
    static const char text[] = "secret";
    const zip_int64_t i = zip_file_add(z, "A.sys", zip_source_buffer(z, text, 6, 0), 0);
    ASSERT_GE(i, 0);
    if (zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, "pw") != 0) {
        zip_discard(z);
        zip_source_free(buffer);
        GTEST_SKIP() << "this libzip writes no encrypted members";
    }
    ASSERT_EQ(zip_close(z), 0);
    zip_source_open(buffer);
    zip_stat_t st;
    zip_source_stat(buffer, &st);
    QByteArray bytes(qsizetype(st.size), '\0');
    zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    const ReadResult r = ReadArchiveBytes(bytes, kCaps);
    EXPECT_EQ(r.error, ReadError::Encrypted);
    EXPECT_TRUE(r.members.empty());
}

// The sizes an archive declares are judged before anything is inflated, and a member never
// inflates beyond what it declares: a header that claims less than the data hold is a damaged
// member, one that claims more than the cap is too large however its data would end.
TEST(ZipArchive, MembersAreJudgedByTheSizesTheyDeclareAndHeldToThem)
{
    testutil::TempDir tmp;
    // Python's zipfile writes the members; the sizes both headers declare are then set to `size`
    // (the local header's at 22, the central directory's at 24), and "broken" damages the data.
    const QString make = QStringLiteral(
        "import zipfile,sys,struct\n"
        "out,name,length,size,broken=sys.argv[1],sys.argv[2],int(sys.argv[3]),int(sys.argv[4]),sys.argv[5]=='1'\n"
        "z=zipfile.ZipFile(out,'w',zipfile.ZIP_DEFLATED)\n"
        "z.writestr('A.sys','abc')\n"
        "z.writestr(name,bytes(length))\n"
        "z.close()\n"
        "b=bytearray(open(out,'rb').read())\n"
        "h=b.find(b'PK\\x03\\x04',1)\n"
        "struct.pack_into('<I',b,h+22,size)\n"
        "if broken:\n"
        "  n=struct.unpack_from('<H',b,h+26)[0]; e=struct.unpack_from('<H',b,h+28)[0]\n"
        "  d=h+30+n+e; b[d]=0xff; b[d+1]=0xff; b[d+2]=0xff\n"
        "c=b.find(b'PK\\x01\\x02'); c=b.find(b'PK\\x01\\x02',c+1)\n"
        "struct.pack_into('<I',b,c+24,size)\n"
        "open(out,'wb').write(bytes(b))\n");
    const struct {
        const char* name;
        int length;    // bytes the member's data inflate to
        int declared;  // bytes its headers say
        bool broken;   // data that do not inflate at all
        ReadError error;
    } cases[] = {
        {"declares more than its cap", 10, 2 << 20, true, ReadError::TooLarge},
        {"declares less than it holds", 500000, 1000, false, ReadError::Corrupt},
        {"declares more than it holds", 1000, 500000, false, ReadError::Corrupt},
    };
    for (const auto& c : cases) {
        const QString path = tmp.path(QString::fromLatin1(c.name) + QStringLiteral(".vdb"));
        python(make, {path, QStringLiteral("b.oc2"), QString::number(c.length), QString::number(c.declared),
                      QLatin1String(c.broken ? "1" : "0")});
        const ReadResult r = ReadArchive(path, kCaps);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.member, QStringLiteral("b.oc2")) << c.name;
        EXPECT_TRUE(r.members.empty()) << c.name;
    }

    // Opened, an archive tells its members and their sizes and inflates only the one asked for.
    const QString path = tmp.path(QStringLiteral("two.vdb"));
    python(make, {path, QStringLiteral("b.oc2"), QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("1")});
    ArchiveReader a;
    ASSERT_TRUE(a.openFile(path, kCaps).ok());
    EXPECT_EQ(a.declared(), (std::map<QString, qint64>{{QStringLiteral("A.sys"), 3}, {QStringLiteral("b.oc2"), 5}}));
    QByteArray bytes;
    EXPECT_EQ(a.read(QStringLiteral("A.sys"), bytes), ReadError::None);
    EXPECT_EQ(bytes, QByteArray("abc"));
    EXPECT_EQ(a.read(QStringLiteral("b.oc2"), bytes), ReadError::Corrupt);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(a.read(QStringLiteral("c.oc2"), bytes), ReadError::Unexpected);
}

// A member read as it inflates, by a reader that takes a few bytes at a time, comes whole and
// ends where it declares; one that inflates to more or fewer bytes than it declares, or does not
// inflate, is damaged, also when its reader stopped before its end.
TEST(ZipArchive, AMemberReadAsItInflatesIsHeldToWhatItDeclares)
{
    QByteArray big(300000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 % 253);
    const QByteArray archive = ArchiveBytes({{QStringLiteral("A.sys"), QByteArray("abc")}, {QStringLiteral("b.oc2"), big}});
    ArchiveReader a;
    ASSERT_TRUE(a.open(archive, kCaps).ok());
    {
        const std::unique_ptr<MemberStream> s = a.stream(QStringLiteral("b.oc2"));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->size(), big.size());
        QByteArray got;
        uint8_t block[977];
        for (size_t n; (n = s->pull(block, sizeof block)) > 0;)
            got.append(reinterpret_cast<const char*>(block), qsizetype(n));
        EXPECT_EQ(got, big);
        EXPECT_TRUE(s->finish());
    }
    {
        // A reader that stops early: the rest is inflated to judge the member.
        const std::unique_ptr<MemberStream> s = a.stream(QStringLiteral("b.oc2"));
        uint8_t block[10];
        EXPECT_EQ(s->pull(block, sizeof block), 10u);
        EXPECT_TRUE(s->finish());
    }
    EXPECT_EQ(a.stream(QStringLiteral("c.oc2")), nullptr);

    // The member's sizes in both headers set to `declared`, or its data damaged.
    auto patched = [&](quint32 declared, bool broken) {
        QByteArray b = archive;
        const qsizetype h = b.indexOf(QByteArray("PK\x03\x04", 4), 1); // the second member's header
        EXPECT_GT(h, 0);
        auto put32 = [&](qsizetype at, quint32 v) {
            for (int k = 0; k < 4; ++k)
                b[at + k] = char((v >> (8 * k)) & 0xFF);
        };
        put32(h + 22, declared);
        if (broken) {
            const int n = uchar(b[h + 26]) | uchar(b[h + 27]) << 8, e = uchar(b[h + 28]) | uchar(b[h + 29]) << 8;
            for (int k = 0; k < 3; ++k)
                b[h + 30 + n + e + k] = char(0xFF);
        }
        qsizetype c = b.indexOf(QByteArray("PK\x01\x02", 4));
        c = b.indexOf(QByteArray("PK\x01\x02", 4), c + 1);
        EXPECT_GT(c, 0);
        put32(c + 24, declared);
        return b;
    };
    const struct {
        const char* what;
        quint32 declared;
        bool broken;
    } cases[] = {{"fewer than it holds", quint32(big.size() - 1), false},
                 {"more than it holds", quint32(big.size() + 1), false},
                 {"data that do not inflate", quint32(big.size()), true}};
    for (const auto& k : cases) {
        ArchiveReader d;
        ASSERT_TRUE(d.open(patched(k.declared, k.broken), kCaps).ok()) << k.what;
        for (size_t stop : {size_t(0), size_t(1) << 30}) {
            const std::unique_ptr<MemberStream> s = d.stream(QStringLiteral("b.oc2"));
            ASSERT_NE(s, nullptr) << k.what;
            uint8_t block[4096];
            size_t taken = 0;
            for (size_t n; taken < stop && (n = s->pull(block, sizeof block)) > 0;)
                taken += n;
            EXPECT_LE(qint64(taken), s->size()) << k.what;
            EXPECT_FALSE(s->finish()) << k.what << " after " << taken;
        }
    }
}

namespace {

// A member's bytes given a few at a time, as a window's values are read into a save.
class Trickle final : public platform::ByteSource {
public:
    explicit Trickle(QByteArray bytes) : bytes_(std::move(bytes)) {}
    std::size_t pull(uint8_t* to, std::size_t n) override
    {
        n = std::min<std::size_t>({n, 1000, std::size_t(bytes_.size() - at_)});
        std::memcpy(to, bytes_.constData() + at_, n);
        at_ += qsizetype(n);
        return n;
    }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

} // namespace

// A member read from a source as the archive packs it, beside one made whole: what Python lists
// and what comes back. The archive goes to its file a block at a time; a source that cannot be
// opened, or a file that cannot be written in full, leaves the old archive as it was.
TEST(ZipArchive, AStreamedMemberIsPackedAsItComesAndAFailureKeepsTheOldArchive)
{
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("view.vdb"));
    QByteArray big(3 << 20, '\0');
    uint32_t noise = 1; // little to deflate: an archive of several blocks
    for (int i = 0; i < big.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        big[i] = char(noise >> 16);
    }
    auto streamed = [](QByteArray bytes) {
        MadeMember m;
        m.name = QStringLiteral("b.oc2");
        m.stream = [bytes] { return std::make_unique<Trickle>(bytes); };
        return m;
    };
    std::vector<MadeMember> members = {{QStringLiteral("A.sys"), [] { return QByteArray("abc"); }, 3, {}, {}},
                                       streamed(big)};
    const MemberCaps caps = {{QStringLiteral("A.sys"), 100}, {QStringLiteral("b.oc2"), 4 << 20}};
    ASSERT_TRUE(WriteArchive(path, members));
    EXPECT_GT(QFileInfo(path).size(), 2 << 20);
    EXPECT_EQ(python(QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
                                    "print(','.join(i.filename+':'+str(i.file_size) for i in z.infolist()))\n"
                                    "assert z.testzip() is None"),
                     {path}),
              QStringLiteral("A.sys:3,b.oc2:%1").arg(big.size()));
    ReadResult r = ReadArchive(path, caps);
    ASSERT_TRUE(r.ok()) << int(r.error);
    EXPECT_EQ(r.members[QStringLiteral("b.oc2")], big);
    EXPECT_EQ(ReadArchiveBytes(ArchiveBytes(members), caps).members, r.members);

    const QByteArray before = *platform::readWholeFile(path);
    members[1].stream = [] { return std::unique_ptr<platform::ByteSource>(); };
    QString why;
    EXPECT_FALSE(WriteArchive(path, members, 9, &why));
    EXPECT_EQ(why, QStringLiteral("the archive could not be built"));
    EXPECT_TRUE(ArchiveBytes(members).isEmpty());
    members[1] = streamed(QByteArray("short"));
    platform::setWriteFault([](const QString&) { return QStringLiteral("No space left on device"); });
    EXPECT_FALSE(WriteArchive(path, members, 9, &why));
    platform::setWriteFault({});
    EXPECT_EQ(why, QStringLiteral("No space left on device"));
    EXPECT_EQ(*platform::readWholeFile(path), before);
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("view.vdb")});
}
