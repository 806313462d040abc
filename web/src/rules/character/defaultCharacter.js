// The character a first start shows: Valerius the Bold, a Human Fighter with sword, studded
// leather and a round shield.
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import { findStandardItem } from "../../data/equipment.js";
import { DEFAULT_LAYOUT, newCharacter } from "./newCharacter.js";
import { skillEntryFromTemplate } from "../skills/skillEntry.js";

const DEFAULT_BACKGROUND = {
  hasBackground: true,
  method: "tables",
  socialStanding: "Guard or soldier",
  secret: "Huge regret or mistake",
  parents: "They are alive and well",
  flaw: "You are proud and stubborn, and you would rather fail alone than ask anyone for help.",
  dramaticCue: "Someone has a very important assignment for you",
  notes:
    "Valerius served ten years in the border watch until the night he ordered a retreat and left a " +
    "village to burn. He has carried a sword for hire ever since, looking for a cause worth the debt he owes.",
};

function fighterStartingSkills() {
  const fighter = VAELMOOR_CLASSES.find((entry) => entry.name === "Fighter");
  return fighter.skills.slice(0, 3).map((template) => skillEntryFromTemplate(template));
}

function defaultGear() {
  const longsword = findStandardItem("Longsword");
  const armor = findStandardItem("Light armor (studded leather)");
  const shield = findStandardItem("Round shield");
  return {
    weapon: { name: longsword.name, attackData: longsword.attackData },
    armor: { name: armor.name, effect: "Defense 2", defenseValue: armor.defenseValue },
    shield: { name: shield.name, effect: "Defense 1", defenseValue: shield.defenseValue },
  };
}

export function createDefaultCharacter() {
  const now = Date.now();
  return newCharacter(
    {
      id: `char_${now}_default`,
      now,
      name: "Valerius the Bold",
      race: "Human",
      className: "Fighter",
      attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 3, CHA: 1 },
      gear: defaultGear(),
      skills: fighterStartingSkills(),
      maxHp: 9,
      defense: 2,
      focus: 1,
      coins: 40,
      socialLevel: 2,
      background: { ...DEFAULT_BACKGROUND },
    },
    DEFAULT_LAYOUT,
  );
}
