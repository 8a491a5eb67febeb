/*
 * Checks the reading of a particle effect from property list XML into a definition, with texture
 * as the one key the texts must have. The tests hand text to parse_particle_definition, which
 * gives back either a definition with defaults in the untouched fields or nothing plus a reason in
 * the error string. Valid input comes first, from a fixture and from built texts, then layers,
 * then a table of refused texts. The small helpers build the XML, so a case spells out just the
 * part it is about.
 */
#include "engine/io/particle_definition.h"

#include <gtest/gtest.h>

#include "engine/io/file_system.h"

namespace engine {
namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Prepended to most bodies because a definition without a texture is refused; with it in place, a
// case fails for its own reason and not for "no texture".
const std::string texture = "<key>texture</key><string>dot.png</string>\n";

// Nine is one more than the 8 layers the parser allows, and the layers are valid in themselves, so
// the count is the sole ground for refusal.
std::string nine_layers() {
    std::string out;
    for (int i = 0; i < 9; ++i)
        out += "<dict>" + texture + "</dict>";
    return out;
}

TEST(ParticleDefinition, ReadsTheFixtureAndFillsDefaults) {
    const auto xml = FileSystem(std::filesystem::path(ORBELUNE_FIXTURES) / "io" / "assets")
                         .read_file("image/spark.plist", nullptr);
    ASSERT_TRUE(xml);
    std::string error;
    const auto def = parse_particle_definition(*xml, &error);
    ASSERT_TRUE(def) << error;
    EXPECT_EQ(def->texture, "image/spark.png");  // an asset name, not beside the file
    // 40 particles with a life of 0.5 give the emission rate of 80 expected below, as the rate is
    // worked out from these two when the key is absent.
    EXPECT_EQ(def->max_particles, 40);
    EXPECT_FLOAT_EQ(def->life, 0.5f);
    EXPECT_FLOAT_EQ(def->emission_rate, 80);  // max_particles / life
    EXPECT_FLOAT_EQ(def->angle_variance, 45);
    EXPECT_EQ(def->gravity, (Vec2{0, -200}));
    EXPECT_EQ(def->end_color, (ParticleColor{1, 1, 1, 0.25f}));
    EXPECT_TRUE(def->additive);
    // Untouched keys keep their documented defaults.
    EXPECT_FLOAT_EQ(def->duration, -1);
    EXPECT_FLOAT_EQ(def->angle, 90);
    EXPECT_FLOAT_EQ(def->speed, 100);
    EXPECT_FLOAT_EQ(def->start_size, 32);
    EXPECT_FLOAT_EQ(def->end_size, -1);
    EXPECT_EQ(def->start_color, (ParticleColor{1, 1, 1, 1}));
    EXPECT_EQ(def->position_variance, (Vec2{0, 0}));
}

TEST(ParticleDefinition, AcceptsEitherNumberKindAndClampsColours) {
    std::string error;
    // The number tags are deliberately swapped: a whole <real> fills the integer max_particles,
    // and an <integer> fills the fractional emission_rate. Spaces around 0.05 are allowed. Colour
    // parts outside 0 to 1 are pulled to the nearest end instead of refused, so -0.2 becomes 0. An
    // end_size of -1 must be accepted when written out, since it is also the default.
    const auto def =
        parse_particle_definition(plist(texture + "<key>max_particles</key><real>12</real>\n"
                                                  "<key>emission_rate</key><integer>7</integer>\n"
                                                  "<key>duration</key><real> 0.05 </real>\n"
                                                  "<key>start_color_r</key><real>1.0000001</real>\n"
                                                  "<key>start_color_g</key><real>-0.2</real>\n"
                                                  "<key>end_size</key><real>-1</real>\n"
                                                  "<key>additive</key><false/>\n"),
                                  &error);
    ASSERT_TRUE(def) << error;
    EXPECT_EQ(def->texture, "dot.png");
    EXPECT_EQ(def->max_particles, 12);
    EXPECT_FLOAT_EQ(def->emission_rate, 7);  // given, so not derived
    EXPECT_FLOAT_EQ(def->duration, 0.05f);
    EXPECT_FLOAT_EQ(def->start_color.r, 1);
    EXPECT_FLOAT_EQ(def->start_color.g, 0);
    EXPECT_FALSE(def->additive);
}

TEST(ParticleDefinition, ReadsLayersInOrderEachWithItsOwnKeys) {
    std::string error;
    // The base sets life to 2 and the second layer leaves it out. That layer must come back with
    // 1, which shows that layers start from the defaults and inherit nothing from the base.
    const auto def = parse_particle_definition(
        plist(texture + "<key>life</key><real>2</real>\n<key>layers</key><array>\n"
                        "<dict><key>texture</key><string>smoke.png</string>"
                        "<key>life</key><real>1</real><key>additive</key><true/></dict>\n"
                        "<dict><key>texture</key><string>spark.png</string></dict>\n"
                        "</array>\n"),
        &error);
    ASSERT_TRUE(def) << error;
    EXPECT_EQ(def->texture, "dot.png");
    EXPECT_FLOAT_EQ(def->life, 2);
    // An assert, because the lines below index the layers and would read past the end of a shorter
    // list.
    ASSERT_EQ(def->layers.size(), 2u);
    EXPECT_EQ(def->layers[0].texture, "smoke.png");
    EXPECT_FLOAT_EQ(def->layers[0].life, 1);
    EXPECT_TRUE(def->layers[0].additive);
    EXPECT_EQ(def->layers[1].texture, "spark.png");
    EXPECT_FLOAT_EQ(def->layers[1].life, 1) << "the default, not the base's";
    EXPECT_TRUE(def->layers[1].layers.empty());
}

TEST(ParticleDefinition, RefusesBrokenFilesWithAReason) {
    // Pairs a text with the exact message it must give. Several cases sit just beyond an accepted
    // value: max_particles takes 12 as a <real> but not 2.5, and duration may be -1 but not -2.
    // 1e999 is refused because it is too large for a double. Layers are numbered from 1 in
    // messages, and a fault inside one gets its number as a prefix, as in "layer 2: key 'life' has
    // a bad <real> value". A layer may not hold a layers key, even with an empty array.
    const struct {
        std::string xml;
        std::string reason;
    } cases[] = {
        {"", "line 1: malformed XML: No document element found"},
        {"<plist><dict><key>texture</key><string>a.png</string></plist>",
         "line 1: malformed XML: Start-end tags mismatch"},
        {"<dict>" + texture + "</dict>", "no <plist><dict> at the top"},
        {plist(""), "no texture"},
        {plist("<key>texture</key><string></string>\n"), "no texture"},
        {plist("<key>texture</key><real>1</real>\n"), "key 'texture' has a bad <real> value"},
        {plist("<key>texture</key><string>../../x.png</string>\n"),
         "texture '../../x.png' is not an asset name"},
        {plist("<key>texture</key><string>/etc/x.png</string>\n"),
         "texture '/etc/x.png' is not an asset name"},
        {plist(texture + "<key>life</key>\n"), "key 'life' has no value"},
        {plist(texture + "<string>stray</string>\n"), "<string> where a <key> was expected"},
        {plist(texture + "<key>life</key><string>long</string>\n"),
         "key 'life' has a bad <string> value"},
        {plist(texture + "<key>life</key><real>0</real>\n"), "key 'life' has a bad <real> value"},
        {plist(texture + "<key>life</key><real>nan</real>\n"), "key 'life' has a bad <real> value"},
        {plist(texture + "<key>life</key><real>1e999</real>\n"),
         "key 'life' has a bad <real> value"},
        {plist(texture + "<key>life</key><real></real>\n"), "key 'life' has a bad <real> value"},
        {plist(texture + "<key>max_particles</key><real>2.5</real>\n"),
         "key 'max_particles' has a bad <real> value"},
        {plist(texture + "<key>max_particles</key><integer>0</integer>\n"),
         "key 'max_particles' has a bad <integer> value"},
        {plist(texture + "<key>duration</key><real>-2</real>\n"),
         "key 'duration' has a bad <real> value"},
        {plist(texture + "<key>speed_variance</key><real>-1</real>\n"),
         "key 'speed_variance' has a bad <real> value"},
        {plist(texture + "<key>additive</key><string>yes</string>\n"),
         "key 'additive' has a bad <string> value"},
        {plist(texture + "<key>speed</key><real>1</real><key>speed</key><real>2</real>\n"),
         "key 'speed' appears twice"},
        {plist(texture + "<key>layers</key><dict></dict>\n"),
         "key 'layers' has a bad <dict> value"},
        {plist(texture + "<key>layers</key><array><real>1</real></array>\n"),
         "layer 1 is a <real>, not a <dict>"},
        {plist(texture + "<key>layers</key><array><dict>" + texture +
               "</dict><dict><key>life</key><real>0</real>" + texture + "</dict></array>\n"),
         "layer 2: key 'life' has a bad <real> value"},
        {plist(texture + "<key>layers</key><array><dict></dict></array>\n"), "layer 1: no texture"},
        {plist(texture + "<key>layers</key><array><dict>" + texture +
               "<key>layers</key><array></array></dict></array>\n"),
         "layer 1: layers inside a layer"},
        {plist(texture + "<key>layers</key><array>" + nine_layers() + "</array>\n"),
         "more than 8 layers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Fresh for each case, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(parse_particle_definition(c.xml, &error));
        // The whole message is compared, not a part of it, so rewording an error in the parser
        // means updating the table too.
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace engine
