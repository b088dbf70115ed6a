// The sample exhibition as the build lays it out: the guidance of its tours tells the visitor to click on a
// link by the link's name, so every link a tour waits for must be named by the words its stop's page shows.

#include "FrontEnds.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The texts of the page's command links (those that report their name to the visit), by name.
std::multimap<std::string, std::string> commandLinks(const std::string& page)
{
    static const std::regex link(
        "<a href=\"javascript:Client\\.linkSelected\\('([^']*)','0'\\)\">([^<]*)</a>");
    std::multimap<std::string, std::string> links;
    for (std::sregex_iterator at(page.begin(), page.end(), link), end; at != end; ++at)
        links.emplace((*at)[1], (*at)[2]);
    return links;
}

TEST(SampleGuidance, EveryLinkATourWaitsForIsNamedByTheWordsItsPageShows)
{
    const fs::path document = qem::sampleExhibitionPath(qem::applicationDir());
    TiXmlDocument xml;
    ASSERT_TRUE(xml.LoadFile(document.string())) << document;
    const TiXmlElement* root = xml.RootElement();

    std::map<std::string, fs::path> pages; // the stops' own pages, by stop name
    for (const TiXmlElement* stop = root->FirstChildElement("stops")->FirstChildElement("stop"); stop;
         stop = stop->NextSiblingElement("stop"))
        pages[stop->Attribute("name")] =
            document.parent_path() / stop->Attribute("folder") / "description.html";

    int waitedFor = 0;
    for (const TiXmlElement* tour = root->FirstChildElement("tours")->FirstChildElement("tour"); tour;
         tour = tour->NextSiblingElement("tour")) {
        for (const TiXmlElement* stop = tour->FirstChildElement("stop"); stop;
             stop = stop->NextSiblingElement("stop")) {
            const std::string stopName = stop->Attribute("name");
            const std::multimap<std::string, std::string> links = commandLinks(readFile(pages.at(stopName)));
            std::vector<const TiXmlElement*> conditions = {stop->FirstChildElement("entry"),
                                                           stop->FirstChildElement("exit")};
            for (const TiXmlElement* behaviour =
                     stop->FirstChildElement("behaviors")->FirstChildElement("behavior");
                 behaviour; behaviour = behaviour->NextSiblingElement("behavior"))
                conditions.push_back(behaviour);
            for (const TiXmlElement* condition : conditions) {
                const std::string text = condition && condition->Attribute("condition")
                                             ? condition->Attribute("condition")
                                             : std::string();
                if (text.rfind("7#", 0) != 0)
                    continue;
                ++waitedFor;
                const std::string name = text.substr(2);
                SCOPED_TRACE(stopName + ": " + text);
                const auto named = links.equal_range(name);
                ASSERT_NE(named.first, named.second) << "the page has no link of that name";
                for (auto link = named.first; link != named.second; ++link)
                    EXPECT_EQ(link->second, name) << "the guidance quotes words the page does not show";
            }
        }
    }
    EXPECT_GT(waitedFor, 0) << "the sample waits for no link";
}

} // namespace
