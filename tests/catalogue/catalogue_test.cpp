// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestPrinting.h"
#include "catalogue/Catalogue.h"

#include <QTest>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

// The code rules of the four families, stated independently of the table.
int expectedCode(int family, int p, bool suffix) {
    // Gives the programmer code for a family and a list position. The suffix flag only matters for
    // the first seven parts of family 2.
    switch (family) {
    case 1:
        // Family 1 positions 0 to 8 give codes 1 to 9, and each later group of the same parts
        // starts again at 1. For example, position 10 gives 10 - 8 = 2, and position 17 gives 1.
        return p < 9 ? p + 1 : p < 13 ? p - 8 : p < 17 ? p - 12 : p - 16;
    case 2: {
        // Indexed by position. Positions 0 to 6 add 32 when the suffix is set, so position 3 gives
        // 76, or 108 with the suffix.
        constexpr int codes[] = {10, 11, 12, 76, 13, 16, 17, 75, 11, 76, 13};
        return codes[p] + (p < 7 && suffix ? 32 : 0);
    }
    case 3:
        // Family 3 positions 0 to 6 give codes 18 to 24.
        return p + 18;
    default:
        // Family 4 has three parts, which take codes 0, 14 and 15 in list order.
        return p == 0 ? 0 : p == 1 ? 14 : 15;
    }
}

// A code names one chip size to the unit: a kilobit doubled with each code of the two-wire
// and the SPI parts; the three-wire and the special parts by a table.
int expectedSize(int code) {
    if (code >= 1 && code <= 9) {
        // Each code doubles the size from 128 bytes, so code 9 gives 128 << 8 = 32768.
        return 128 << (code - 1);
    }
    if (code >= 18 && code <= 24) {
        // Code 24 gives 128 << 6 = 8192 bytes.
        return 128 << (code - 18);
    }
    switch (code) {
    case 10:
        return 32;
    case 11:
    case 75:
    case 0:
    case 15:
        return 128;
    case 12:
    case 76:
        return 256;
    case 13:
    case 14:
        return 512;
    case 16:
        return 1024;
    case 17:
        return 2048;
    default:
        // An unknown code gives -1, which no catalogue size can equal, so a wrong code fails the
        // size check.
        return -1;
    }
}

// The kilobits that a name states, for the names that state them: 24C01 and 24LC256 after the
// type letters, 25LC010 in tenths, SDA2516-5 in its fourth digit.
std::optional<int> kilobitsInName(std::string_view name) {
    // Reads decimal digits from the given index until the first non-digit. It returns 0 when there
    // are none.
    const auto number = [name](std::size_t from) {
        int value = 0;
        for (; from < name.size() && name[from] >= '0' && name[from] <= '9'; ++from) {
            value = value * 10 + (name[from] - '0');
        }
        return value;
    };
    if (name.starts_with("24LC")) {
        return number(4);
    }
    if (name.starts_with("24C")) {
        return number(3);
    }
    if (name.starts_with("25LC")) {
        // The 25LC digits are tenths of a kilobit. For example, 25LC010 gives 10 / 10 = 1 kilobit,
        // and 25LC640 gives 64.
        return number(4) / 10;
    }
    // For SDA2546-5, the character at index 5 is '4', so the name states 4 kilobits, which is 512
    // bytes.
    if ((name.starts_with("SDA25") || name.starts_with("SDA35")) && name.ends_with("6-5")) {
        return name[5] - '0';
    }
    // Other names, such as 85C72, the 93 parts and family 4, give nothing. Their size is checked
    // only against their code.
    return std::nullopt;
}

// The lists as the window shows them.
const std::vector<std::vector<std::string>> listedNames{
    {"24C01",     "24C02",     "24C04/LC04", "24C08/LC08", "24C16/LC16", "24C32/LC32", "24LC64",
     "24LC128",   "24LC256",   "SDA2516-5",  "SDA2526-5",  "SDA2546-5",  "SDA2586-5",  "SDA3516-5",
     "SDA3526-5", "SDA3546-5", "SDA3586-5",  "85C72",      "85C82",      "85C92"},
    {"93C06/LC06", "93C46/LC46", "93C56/LC56", "93C57/LC57", "93C66/LC66", "93LC76", "93LC86",
     "59C11", "CAT35C101", "CAT35C102", "CAT35C104"},
    {"25LC010", "25LC020", "25LC040", "25LC080", "25LC160", "25LC320", "25LC640"},
    {"MDA2062", "NVM3060", "SDA(E)2506"},
};

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

  private slots:
    // One row per listed name, with the name as the row's tag, so a failure names the part.
    void everyPart_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<std::string>("name");
        for (int family = 1; family <= familyCount; ++family) {
            const auto& names = listedNames[std::size_t(family - 1)];
            for (int position = 0; position < int(names.size()); ++position) {
                const std::string& name = names[std::size_t(position)];
                QTest::newRow(name.c_str()) << family << position << name;
            }
        }
    }

    // Name, size and code with and without the suffix box, and the package, per part.
    void everyPart() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(std::string, name);

        const DeviceEntry* part = findPart(family, position);
        QVERIFY(part != nullptr);
        QCOMPARE(std::string(part->name), name);
        // The expected code without the suffix also decides the expected size below.
        const int code = expectedCode(family, position, false);
        QCOMPARE(int(*DeviceCode(family, position, false)), code);
        QCOMPARE(int(*DeviceCode(family, position, true)), expectedCode(family, position, true));
        QCOMPARE(part->size, expectedSize(code));
        if (const auto kilobits = kilobitsInName(name)) {
            // A kilobit is 128 bytes, so 24C04/LC04 reads as 4 kilobits and must be 512 bytes.
            QCOMPARE(part->size, *kilobits * 128);
        }
        // Only the first seven family 2 parts have a suffix code, which is 32 above their plain
        // code. Every other part must carry noSuffixCode.
        const bool hasSuffix = family == 2 && position < 7;
        QCOMPARE(int(part->suffixCode), hasSuffix ? code + 32 : int(noSuffixCode));
        QCOMPARE(part->package, family == 4 && position == 0 ? Package::Dip14 : Package::Dip8);
    }

    // Every part is in a list, and in one place only.
    void tableKeepsItsOwnRules() {
        std::size_t listed = 0;
        for (int family = 1; family <= familyCount; ++family) {
            const auto parts = familyParts(family);
            // Each family's parts must match the window's list in length and in stored family and
            // position.
            QCOMPARE(parts.size(), listedNames[std::size_t(family - 1)].size());
            listed += parts.size();
            for (int position = 0; position < int(parts.size()); ++position) {
                QCOMPARE(int(parts[std::size_t(position)].family), family);
                QCOMPARE(int(parts[std::size_t(position)].position), position);
            }
        }
        QCOMPARE(listed, catalogue.size());
        // 20 + 11 + 7 + 3 listed parts make 41. Together with the sum above, this proves no part
        // sits outside the lists.
        QCOMPARE(catalogue.size(), std::size_t{41});
        std::set<std::string_view> names;
        for (const auto& part : catalogue) {
            // set::insert reports false for a name already seen, so a duplicate name fails here.
            QVERIFY(names.insert(part.name).second);
        }
    }

    void noSelectedPartHasNoCode_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        // -1 stands for nothing selected. Position 3 is one past family 4's three parts, and
        // families 0 and 5 lie outside the four.
        QTest::newRow("nothing selected") << 1 << -1;
        QTest::newRow("past the list") << 4 << 3;
        QTest::newRow("family 0") << 0 << 0;
        QTest::newRow("family 5") << 5 << 0;
    }

    void noSelectedPartHasNoCode() {
        QFETCH(int, family);
        QFETCH(int, position);
        QVERIFY(!DeviceCode(family, position, true).has_value());
        QVERIFY(findPart(family, position) == nullptr);
    }
};

int main(int argc, char** argv) {
    // Runs the one test class and returns its result as the exit status.
    return runTests<CatalogueTest>(argc, argv);
}

#include "catalogue_test.moc"
