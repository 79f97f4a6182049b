// The goods as a player meets them along every production chain: each building's recipe as the
// game's own buildings set it, the goods' names in the shipped string table through the game's
// text keys, their pictures from the picture tool through the game's icon table. Every good has a
// name and a picture of its own, every sentence that names a building or an animal names only
// what it takes and makes, every building is described by its note or its lesson, no text uses a
// word for a good the game has not got, and a contact sheet of every chain ("hud_sheet_chains.png") is
// written into the build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ContactSheet.h"
#include "HudPictures.h"
#include "PngWriter.h"
#include "core/Utf.h"
#include "core/Variable.h"
#include "hud/IconTables.h"
#include "level/GameStatus.h"
#include "level/GameTutorial.h"
#include "model/Building.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "script/Script.h"
#include "support/ShippedTexts.h"
#include "tutorial/RecordingTutorial.h"

namespace vek::test {
namespace {

using quorlund::pictures::Canvas;
using quorlund::pictures::PictureRecipe;

constexpr int kFirstProducer = 110;  // the well and the storage before it make no goods
constexpr int kLastProducer = 180;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

struct ChainRecipe {
    int base;
    int input1;
    int input2;  // 0: none
    int output;
};

// What one thing is called: a good, a producing building or an animal, by its type code.
struct Term {
    enum Kind { kGood, kBuilding, kAnimal };
    std::string words;  // lower case
    Kind kind;
    int code;  // a good's type code, a building's base, an animal's type
};

// The recipes, names and animal products the player reads, all from the game itself.
class ChainFacts {
public:
    ChainFacts() : texts_(shippedEnglishTexts()) {
        tesk::ContentManager::getInstance()->PushGroup("chain-facts");
        ProfileManager scratch;
        for (int base = kFirstProducer; base <= kLastProducer; base += 5) {
            const Building building(base + 1, 1, 0, &scratch);
            recipes_.push_back({base, building.getInput1(), building.getInput2(), building.getOutput()});
        }
        tesk::ContentManager::getInstance()->PopGroup();
        std::ifstream in("store/scripts/ai/animals.lua");
        std::stringstream text;
        text << in.rdbuf();
        tesk::ResourceData behaviour("store/scripts/ai/animals.lua", text.str());
        const std::unique_ptr<tesk::Script> animals = tesk::Script::createFromResource(behaviour);
        EXPECT_TRUE(animals != nullptr && animals->Execute());
        for (int type = 1; type <= 7 && animals != nullptr; ++type) {
            const Diluculum::ScriptValue product =
                (*animals)["PRODUCT"][Diluculum::ScriptValue(type)].value();
            products_[type] = product.type() == Diluculum::ScriptValue::Number ? product.asInteger() : 0;
        }
    }

    const std::map<std::string, std::string>& texts() const { return texts_; }
    const std::vector<ChainRecipe>& recipes() const { return recipes_; }

    // The English text behind a game text key ("$item_mixer"); empty when the table lacks it.
    std::string nameOf(int code) const {
        const std::string key = tesk::toNarrowString(entityTextKey(code));
        const auto it = key.empty() ? texts_.end() : texts_.find(key.substr(1));
        return it == texts_.end() ? std::string() : it->second;
    }

    std::vector<int> goods() const {
        std::vector<int> goods;
        for (const ChainRecipe& recipe : recipes_) {
            for (int uid : {recipe.input1, recipe.input2, recipe.output}) {
                if (uid != 0 && std::find(goods.begin(), goods.end(), uid) == goods.end()) {
                    goods.push_back(uid);
                }
            }
        }
        for (const auto& [animal, product] : products_) {
            if (product != 0 && std::find(goods.begin(), goods.end(), product) == goods.end()) {
                goods.push_back(product);
            }
        }
        std::sort(goods.begin(), goods.end());
        return goods;
    }

    // Every name a text may use, longest first, so that "Beaten eggs" is read before "Egg".
    std::vector<Term> terms() const {
        std::vector<Term> terms;
        for (int uid : goods()) {
            terms.push_back({lowerCase(nameOf(uid)), Term::kGood, uid});
        }
        for (const ChainRecipe& recipe : recipes_) {
            terms.push_back({lowerCase(nameOf(recipe.base + 1)), Term::kBuilding, recipe.base});
        }
        for (const auto& [animal, product] : products_) {
            terms.push_back({lowerCase(nameOf(animal)), Term::kAnimal, animal});
        }
        std::stable_sort(terms.begin(), terms.end(),
                         [](const Term& a, const Term& b) { return a.words.size() > b.words.size(); });
        return terms;
    }

    // What a building takes and makes, or the product of an animal.
    std::set<int> goodsOf(const Term& maker) const {
        if (maker.kind == Term::kAnimal) {
            const auto it = products_.find(maker.code);
            return it == products_.end() || it->second == 0 ? std::set<int>{} : std::set<int>{it->second};
        }
        for (const ChainRecipe& recipe : recipes_) {
            if (recipe.base == maker.code) {
                std::set<int> goods = {recipe.input1, recipe.output};
                if (recipe.input2 != 0) {
                    goods.insert(recipe.input2);
                }
                return goods;
            }
        }
        return {};
    }

    const ChainRecipe* recipeMaking(int output) const {
        for (const ChainRecipe& recipe : recipes_) {
            if (recipe.output == output) {
                return &recipe;
            }
        }
        return nullptr;
    }
    const ChainRecipe* recipeTaking(int input) const {
        for (const ChainRecipe& recipe : recipes_) {
            if (recipe.input1 == input) {
                return &recipe;
            }
        }
        return nullptr;
    }

private:
    std::map<std::string, std::string> texts_;
    std::vector<ChainRecipe> recipes_;
    std::map<int, int> products_;  // animal type: its product, 0 for none
};

const ChainFacts& facts() {
    static const ChainFacts shipped;
    return shipped;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '\'';
}

// Whether the words stand at the place as whole words (an "s" or "es" of the plural allowed).
size_t wordsAt(const std::string& text, size_t at, const std::string& words) {
    if (words.empty() || text.compare(at, words.size(), words) != 0 || (at > 0 && isLetter(text[at - 1]))) {
        return 0;
    }
    for (const std::string plural : {"", "s", "es"}) {
        const size_t end = at + words.size() + plural.size();
        if (text.compare(at + words.size(), plural.size(), plural) == 0 &&
            (end >= text.size() || !isLetter(text[end]))) {
            return end - at;
        }
    }
    return 0;
}

// The things a sentence names, read left to right, the longest name first at each place.
std::vector<Term> namedIn(const std::string& sentence, const std::vector<Term>& terms) {
    const std::string text = lowerCase(sentence);
    std::vector<Term> named;
    for (size_t at = 0; at < text.size();) {
        size_t taken = 0;
        for (const Term& term : terms) {
            if ((taken = wordsAt(text, at, term.words)) != 0) {
                named.push_back(term);
                break;
            }
        }
        at += taken != 0 ? taken : 1;
    }
    return named;
}

std::vector<std::string> sentencesOf(const std::string& text) {
    std::vector<std::string> sentences(1);
    for (char c : text) {
        if (c == '.' || c == '!' || c == '?' || c == '|') {
            sentences.emplace_back();
        } else {
            sentences.back() += c;
        }
    }
    return sentences;
}

// The animal whose book page a text is ("animal_info_pig_text"), or null.
const Term* pageAnimal(const std::string& key, const std::vector<Term>& terms) {
    for (const Term& term : terms) {
        if (term.kind == Term::kAnimal) {
            const std::string word =
                tesk::toNarrowString(entityTextKey(term.code)).substr(sizeof("$animal_") - 1);
            if (key == "animal_info_" + word + "_text") {
                return &term;
            }
        }
    }
    return nullptr;
}

TEST(ProductionChains, EveryGoodHasANameOfItsOwn) {
    const ChainFacts& chain = facts();
    ASSERT_FALSE(chain.texts().empty()) << "store/strings/English.txt not found from the test's folder";
    std::map<std::string, int> named;
    for (int uid : chain.goods()) {
        const std::string name = chain.nameOf(uid);
        EXPECT_FALSE(name.empty()) << uid << " has no English name";
        const auto [it, fresh] = named.emplace(lowerCase(name), uid);
        EXPECT_TRUE(fresh) << uid << " and " << it->second << " are both called \"" << name << "\"";
    }
}

// A sentence that names a building or an animal names only goods that it takes or makes: "The
// dryer makes egg powder from beaten eggs", never a good of another chain.
TEST(ProductionChains, EverySentenceNamesWhatItsMakerTakesAndMakes) {
    const ChainFacts& chain = facts();
    const std::vector<Term> terms = chain.terms();
    for (const auto& [key, text] : chain.texts()) {
        const Term* page = pageAnimal(key, terms);
        for (const std::string& sentence : sentencesOf(text)) {
            std::vector<Term> named = namedIn(sentence, terms);
            if (page != nullptr) {
                named.push_back(*page);
            }
            std::set<int> made;
            bool maker = false;
            for (const Term& term : named) {
                if (term.kind != Term::kGood) {
                    maker = true;
                    const std::set<int> own = chain.goodsOf(term);
                    made.insert(own.begin(), own.end());
                }
            }
            for (const Term& term : named) {
                EXPECT_TRUE(!maker || term.kind != Term::kGood || made.count(term.code) != 0)
                    << key << " says \"" << sentence << "\": what it names there neither takes nor makes \""
                    << term.words << "\"";
            }
        }
    }
}

// One sentence that names the building, everything it takes and what it makes, and nothing else.
bool describes(const std::string& text, const ChainRecipe& recipe, const std::vector<Term>& terms) {
    std::set<int> wanted = {recipe.input1, recipe.output};
    if (recipe.input2 != 0) {
        wanted.insert(recipe.input2);
    }
    for (const std::string& sentence : sentencesOf(text)) {
        std::set<int> goods;
        bool building = false;
        for (const Term& term : namedIn(sentence, terms)) {
            building = building || (term.kind == Term::kBuilding && term.code == recipe.base);
            if (term.kind == Term::kGood) {
                goods.insert(term.code);
            }
        }
        if (building && goods == wanted) {
            return true;
        }
    }
    return false;
}

// The first-time note of each building (or, for the one the lessons teach, a lesson) says what
// it makes from what, under the arrow that points at it.
TEST(ProductionChains, EveryBuildingIsDescribedByItsNoteOrItsLesson) {
    const ChainFacts& chain = facts();
    const std::vector<Term> terms = chain.terms();
    for (const ChainRecipe& recipe : chain.recipes()) {
        ProfileManager profile;
        RecordingTutorial scene;
        GameTutorial tutorial(scene, profile);
        tutorial.setupHelpNotifications(9);
        scene.triggers.fireEvent(1, recipe.base + 1, tesk::Variable(1));
        tutorial.update(GAME_STATUS_PLAY);
        const std::string name = chain.nameOf(recipe.base + 1);
        if (!scene.text.empty()) {
            const std::string note = scene.text.substr(1);
            const std::string arrow = "show " + note + " " + std::to_string(recipe.base) + " ";
            EXPECT_TRUE(std::any_of(scene.calls.begin(), scene.calls.end(),
                                    [&](const std::string& call) { return call.rfind(arrow, 0) == 0; }))
                << note << " does not point at the " << name;
            const auto it = chain.texts().find(note);
            ASSERT_NE(it, chain.texts().end()) << note;
            EXPECT_TRUE(describes(it->second, recipe, terms))
                << note << " says \"" << it->second << "\" of the " << name << " (" << recipe.input1 << " + "
                << recipe.input2 << " -> " << recipe.output << ")";
            continue;
        }
        bool taught = false;
        for (const auto& [key, text] : chain.texts()) {
            taught = taught || (key.rfind("tutorial_", 0) == 0 && describes(text, recipe, terms));
        }
        EXPECT_TRUE(taught) << "neither a note nor a lesson says what the " << name << " makes from what";
    }
}

// Words close to the names of goods, a building and the trophies that name none of them: a
// player who met them would look for a thing the game has not got. A text may use the words
// where they name something else: the maintenance collection's paint pot, and the minced meat
// that the butchery makes.
TEST(ProductionChains, NoTextKeepsARetiredName) {
    const char* const retired[] = {"mixed feed", "feed",  "dried fruit", "smoked ham",  "ham", "grilled meat",
                                   "paint shop", "paint", "ferment",     "achievement", "meat"};
    std::vector<std::string> otherThings = {"paint pot"};
    for (const Term& term : facts().terms()) {
        for (const std::string name : retired) {
            if (term.words != name && term.words.find(name) != std::string::npos) {
                otherThings.push_back(term.words);
            }
        }
    }
    for (const auto& [key, text] : facts().texts()) {
        std::string words = lowerCase(text);
        for (const std::string& other : otherThings) {
            for (size_t at = words.find(other); at != std::string::npos; at = words.find(other)) {
                words.replace(at, other.size(), "");
            }
        }
        for (const std::string name : retired) {
            bool found = false;
            for (size_t at = 0; at < words.size() && !found; ++at) {
                found = wordsAt(words, at, name) != 0;
            }
            EXPECT_FALSE(found) << key << " says \"" << text << "\": \"" << name << "\" is no longer a name";
        }
    }
}

// What a player might call each animal. The game calls it by one of these words, and no text by
// another: the lessons' hen is the shop's and the animal book's hen.
struct AnimalWords {
    int type;
    std::vector<std::string> words;
};
const AnimalWords kAnimalWords[] = {
    {1, {"hen", "chicken"}},      {2, {"cow", "cattle"}}, {3, {"dog", "puppy"}},
    {4, {"pig", "hog", "swine"}}, {5, {"bear"}},          {6, {"cat", "kitten"}},
    {7, {"sheep", "lamb", "ewe"}}};

TEST(ProductionChains, EveryAnimalHasOneNameOnEveryScreen) {
    const ChainFacts& chain = facts();
    for (const AnimalWords& animal : kAnimalWords) {
        const std::string name = lowerCase(chain.nameOf(animal.type));
        ASSERT_NE(std::find(animal.words.begin(), animal.words.end(), name), animal.words.end())
            << animal.type << " is called \"" << name << "\"";
        const std::string word =
            tesk::toNarrowString(entityTextKey(animal.type)).substr(sizeof("$animal_") - 1);
        const auto head = chain.texts().find("animal_info_" + word + "_head");
        ASSERT_NE(head, chain.texts().end()) << word;
        EXPECT_EQ(lowerCase(head->second), name) << "the animal book's page of the " << name;
        for (const std::string& other : animal.words) {
            if (other == name) {
                continue;
            }
            for (const auto& [key, text] : chain.texts()) {
                const std::string words = lowerCase(text);
                bool found = false;
                for (size_t at = 0; at < words.size() && !found; ++at) {
                    found = wordsAt(words, at, other) != 0;
                }
                EXPECT_FALSE(found) << key << " says \"" << text << "\": the game calls the " << other
                                    << " \"" << name << "\"";
            }
        }
    }
}

// Whether a word counts two or more things.
bool countsMany(const std::string& word) {
    static const std::set<std::string> kNumbers = {
        "two",    "three",  "four",   "five",   "six",   "seven",   "eight",   "nine", "ten",
        "eleven", "twelve", "twenty", "thirty", "fifty", "hundred", "several", "many", "both"};
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return std::stol(word) >= 2;
    }
    return kNumbers.count(word) != 0;
}

// "5 egg" or "three hen": a count of two or more stands before a name only in its plural. A name
// that is its own plural ("sheep") or already is one ("clothes") reads right after any count.
TEST(ProductionChains, ACountNeverStandsBeforeASingularName) {
    const std::vector<Term> terms = facts().terms();
    for (const auto& [key, text] : facts().texts()) {
        const std::string words = lowerCase(text);
        for (size_t at = 0; at < words.size();) {
            size_t end = at;
            while (end < words.size() && std::isalnum(static_cast<unsigned char>(words[end])) != 0) {
                ++end;
            }
            const std::string word = words.substr(at, end - at);
            size_t next = end;
            while (next < words.size() && words[next] == ' ') {
                ++next;
            }
            if (countsMany(word) && next > end) {
                for (const Term& term : terms) {
                    const size_t taken = wordsAt(words, next, term.words);
                    const bool plural = term.words.back() == 's' || term.words == "sheep";
                    EXPECT_FALSE(taken == term.words.size() && !plural)
                        << key << " says \"" << text << "\": \"" << word << " " << term.words << "\"";
                }
            }
            at = end > at ? end : at + 1;
        }
    }
}

// Two goods drawn as one shape in other colours read as one thing (a ham that is pork or smoked):
// every picture needs a shape of its own, a tenth of the two shapes apart, in the icons and in the
// storage chart's cells.
constexpr double kOwnShape = 0.1;

TEST(ProductionChains, EveryGoodHasAPictureOfItsOwn) {
    const std::vector<PictureRecipe> pictures = quorlund::pictures::goodsPictures();
    std::map<int, std::vector<bool>> icons;
    for (int uid : facts().goods()) {
        const std::string path = itemIconPath(uid) + ".png";
        const auto it = std::find_if(pictures.begin(), pictures.end(),
                                     [&](const PictureRecipe& recipe) { return recipe.path == path; });
        ASSERT_NE(it, pictures.end()) << uid << ": no picture " << path;
        icons[uid] =
            quorlund::pictures::contact::inkShape(quorlund::pictures::contact::painted(*it), 0, 0, it->width);
    }
    for (auto a = icons.begin(); a != icons.end(); ++a) {
        for (auto b = std::next(a); b != icons.end(); ++b) {
            EXPECT_GE(quorlund::pictures::contact::shapeDifference(a->second, b->second), kOwnShape)
                << "the pictures of " << a->first << " (" << facts().nameOf(a->first) << ") and " << b->first
                << " (" << facts().nameOf(b->first) << ") have nearly one shape";
        }
    }
    const auto atlas = std::find_if(pictures.begin(), pictures.end(), [](const PictureRecipe& recipe) {
        return recipe.path == "store/textures/ui/icons/items_storage.png";
    });
    ASSERT_NE(atlas, pictures.end());
    const Canvas cells = quorlund::pictures::contact::painted(*atlas);
    constexpr int kCell = 48;
    std::vector<std::pair<std::string, std::vector<bool>>> drawn;
    for (int top = 0; top + kCell <= cells.height(); top += kCell) {
        for (int left = 0; left + kCell <= cells.width(); left += kCell) {
            std::vector<bool> shape = quorlund::pictures::contact::inkShape(cells, left, top, kCell);
            if (std::count(shape.begin(), shape.end(), true) != 0) {
                drawn.emplace_back(std::to_string(left / kCell) + "," + std::to_string(top / kCell),
                                   std::move(shape));
            }
        }
    }
    for (size_t a = 0; a < drawn.size(); ++a) {
        for (size_t b = a + 1; b < drawn.size(); ++b) {
            EXPECT_GE(quorlund::pictures::contact::shapeDifference(drawn[a].second, drawn[b].second),
                      kOwnShape)
                << "the storage chart's cells " << drawn[a].first << " and " << drawn[b].first
                << " have nearly one shape";
        }
    }
}

// Every chain from its raw good on, one link a row: what goes in, the building, what comes out,
// each picture over its name.
TEST(ProductionChains, ContactSheetOfEveryChain) {
    const ChainFacts& chain = facts();
    std::vector<PictureRecipe> pictures = quorlund::pictures::goodsPictures();
    for (PictureRecipe& recipe : quorlund::pictures::buildingPictures()) {
        pictures.push_back(std::move(recipe));
    }
    const auto pictureOf = [&](int code) {
        const std::string path = itemIconPath(code) + ".png";
        const auto it = std::find_if(pictures.begin(), pictures.end(),
                                     [&](const PictureRecipe& recipe) { return recipe.path == path; });
        EXPECT_NE(it, pictures.end()) << path;
        return it == pictures.end() ? Canvas(1, 1) : quorlund::pictures::contact::painted(*it);
    };
    std::vector<std::vector<const ChainRecipe*>> chains;
    for (const ChainRecipe& recipe : chain.recipes()) {
        if (chain.recipeMaking(recipe.input1) == nullptr) {
            chains.emplace_back();
            for (const ChainRecipe* link = &recipe; link != nullptr;
                 link = chain.recipeTaking(link->output)) {
                chains.back().push_back(link);
            }
        }
    }
    size_t links = 0;
    for (const auto& chainLinks : chains) {
        links += chainLinks.size();
    }
    EXPECT_EQ(links, chain.recipes().size()) << "a building stands in no chain, or in two";

    constexpr int kPicture = 88;
    constexpr int kColumn = 170;
    constexpr int kRow = kPicture + 26;
    constexpr int kGap = 18;
    Canvas sheet(4 * kColumn, int(links) * kRow + int(chains.size()) * kGap);
    sheet.fill(0xFF7FA36A);  // a field green, as the HUD sees them over the farm
    const auto cell = [&](int code, int left, int top) {
        quorlund::pictures::contact::thumbnail(sheet, pictureOf(code), left + (kColumn - kPicture) / 2, top,
                                               kPicture);
        const std::string name = chain.nameOf(code);
        const float width = Canvas::textWidth(name, 13, true);
        sheet.text(name, float(left) + (float(kColumn) - width) / 2, float(top + kPicture + 16), 13,
                   0xFF000000, true);
    };
    const auto sign = [&](const char* text, int left, int top) {
        sheet.text(text, float(left), float(top + kPicture / 2 + 10), 30, 0xFF1A120A, true);
    };
    int top = kGap / 2;
    for (const auto& chainLinks : chains) {
        for (const ChainRecipe* link : chainLinks) {
            int left = 0;
            cell(link->input1, left, top);
            left += kColumn;
            if (link->input2 != 0) {
                sign("+", left - 12, top);
                cell(link->input2, left, top);
            }
            left += kColumn;
            sign("->", left - 18, top);
            cell(link->base + 1, left, top);
            left += kColumn;
            sign("->", left - 18, top);
            cell(link->output, left, top);
            top += kRow;
        }
        top += kGap;
    }
    EXPECT_TRUE(quorlund::models::PngWriter::write("hud_sheet_chains.png", sheet.width(), sheet.height(),
                                                   sheet.rgba()));
}

}  // namespace
}  // namespace vek::test
