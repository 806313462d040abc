// The bestiary view: the character's followers and the complete bestiary, in two tabs.
import { createElement as h, useState } from "react";
import { BookOpen, Users } from "lucide-react";
import { VAELMOOR_BESTIARY } from "../../data/bestiaryTable.js";
import { listOf } from "../../rules/core/records.js";
import { BestiaryTab } from "./BestiaryTab.js";
import { FollowersTab } from "./FollowersTab.js";
import { TAB_OFF, TAB_ON } from "./ui.js";

export function BestiarySection({ character, onUpdateCharacter, onTriggerExternalRoll, onAddRoll }) {
  const [tab, setTab] = useState("followers");
  if (!character) return null;
  const tabButton = (id, icon, label) =>
    h("button", { type: "button", role: "tab", "aria-selected": tab === id ? "true" : "false", className: tab === id ? TAB_ON : TAB_OFF, onClick: () => setTab(id) }, h(icon), label);
  return h(
    "section",
    { className: "flex flex-col gap-4", "aria-label": "Followers & Vaelmoor Bestiary" },
    h(
      "div",
      { className: "flex flex-wrap items-center justify-between gap-3" },
      h("h2", { className: "text-xl font-bold text-amber-100" }, "Followers & Vaelmoor Bestiary"),
      h(
        "div",
        { className: "flex flex-wrap gap-2", role: "tablist" },
        tabButton("followers", Users, `Active Followers (${listOf(character.followers).length})`),
        tabButton("bestiary", BookOpen, `Complete Bestiary (${VAELMOOR_BESTIARY.length})`),
      ),
    ),
    tab === "followers"
      ? h(FollowersTab, { character, onUpdateCharacter, onShowBestiary: () => setTab("bestiary") })
      : h(BestiaryTab, { monsters: VAELMOOR_BESTIARY, character, onUpdateCharacter, onTriggerExternalRoll, onAddRoll }),
  );
}

export default BestiarySection;
