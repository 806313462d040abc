// Characters for the printed sheet: the first-start character under a name with accents, and a
// tenth-level veteran carrying the most a sheet has to hold (40 skills, 30 items, followers,
// conditions and a long background).
import { readFileSync } from "node:fs";
import { VAELMOOR_CLASSES } from "../../../web/src/data/classes.js";
import { ADVENTURING_GEAR, CONSUMABLES, STANDARD_WEAPONS } from "../../../web/src/data/equipment.js";
import { createDefaultCharacter } from "../../../web/src/rules/character/defaultCharacter.js";
import { skillEntryFromTemplate } from "../../../web/src/rules/skills/skillEntry.js";
import { binaryString } from "../../../web/src/pdf/pdfDocument.js";
import { FONT_FILES, FONT_PACKAGE, FONT_PACKAGE_FOLDER } from "../../../web/src/pdf/fontFiles.js";
import { classLevels, makeCharacter } from "../fixtures/characters.js";

/** The bundled font as the page loads it, read from its Debian package. */
export function sheetFonts() {
  return Object.fromEntries(Object.entries(FONT_FILES).map(([style, file]) => {
    const path = `${FONT_PACKAGE_FOLDER}/${file}`;
    try {
      return [style, binaryString(readFileSync(path))];
    } catch (error) {
      throw new Error(`${path} cannot be read (${error.code}): install the Debian package ${FONT_PACKAGE} (tools/setup.sh does).`);
    }
  }));
}

export const ACCENTED_NAME = "Zoë Årnesdóttir";
export const OTHER_SCRIPTS_NAME = "Ἀλέξανδρος Жуковский";

/** The first-start character, fixed in time, under another name. */
export function starter(name = ACCENTED_NAME) {
  return { ...createDefaultCharacter(), id: "char_1700000000000_default", createdAt: 1700000000000, updatedAt: 1700000000000, name };
}

/** The first-start character with notes long enough to take the sheet to a second page. */
export function twoPageStarter(name = ACCENTED_NAME) {
  const character = starter(name);
  return { ...character, background: { ...character.background, notes: Array(12).fill(character.background.notes).join(" ") } };
}

const LONG_NOTES = [
  "Maelis grew up on the salt marshes east of the river, where her mother kept the lighthouse and her father kept secrets.",
  "At sixteen she followed a company of sellswords north and learned that a blade is a tool, a promise and a debt, all at once.",
  "She has buried three captains, broken one oath she still regrets, and carries the last letter of her brother unopened in her pack,",
  "because as long as it stays sealed he might still be alive somewhere beyond the mountains.",
].join(" ");

export function veteran() {
  const templates = VAELMOOR_CLASSES.flatMap((entry) => entry.skills);
  const skills = templates.slice(0, 40).map((template, i) => ({ ...skillEntryFromTemplate(template), exhausted: i % 5 === 0 }));
  const records = [...ADVENTURING_GEAR, ...STANDARD_WEAPONS, ...CONSUMABLES].slice(0, 30);
  const inventory = records.map((record, i) => ({
    id: `inv_fixture_${i}`,
    name: record.name,
    quantity: 1 + (i % 4),
    category: record.category || "Gear",
    notes: record.notes || "",
  }));
  return makeCharacter({
    id: "char_1700000000000_veteran",
    name: "Maelis Vantreuil of the Salt Marshes",
    playerName: "Robin",
    race: "Human",
    totalLevel: 10,
    classLevels: classLevels({ Fighter: 4, Warlock: 3, Wizard: 3 }),
    specialization: "Spellblade",
    attributes: { STR: 4, DEX: 3, CON: 4, INT: 3, WIS: 2, CHA: 3 },
    maxHp: 34,
    currentHp: 27,
    defense: 3,
    focus: 4,
    maxFocus: 5,
    coins: 1287,
    socialLevel: 6,
    activeConditions: ["Poisoned", "Fatigued"],
    skills,
    inventory,
    equippedItems: [{ id: "eq_0", name: inventory[0].name, effect: "Carried", category: "Gear", inventoryItemId: inventory[0].id }],
    attacks: [
      { id: "att_1", name: "Bastard sword", attribute: "STR", damageType: "Normal (Silver on Crit)", special: "Versatile: two hands for +1 damage", isMelee: true, weaponCategory: "one-handed-melee" },
      { id: "att_2", name: "Longbow", attribute: "DEX", damageType: "Normal (Silver on Crit)", special: "Range 24 spaces", isMelee: false, weaponCategory: "two-handed-ranged" },
      { id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", attribute: "STR", damageType: "Normal (Silver on Crit)", isMelee: true, weaponCategory: "bare-hands" },
    ],
    mainHandAttackId: "att_1",
    followers: [
      { id: "fol_1", baseName: "Wolf", customName: "Ash", type: "living", maxHp: 6, currentHp: 6, attacks: "[M] 3 [STR or Prone]", spacesPerMovement: 8, specialFeatures: "Keen nose: tracks by scent" },
      { id: "fol_2", baseName: "Mercenary archer", type: "living", maxHp: 8, currentHp: 8, defense: 1, attacks: "[R] 2 (Normal)", spacesPerMovement: 6 },
    ],
    background: {
      hasBackground: true,
      method: "both",
      socialStanding: "Guard or soldier",
      secret: "Huge regret or mistake",
      parents: "One of them is dead",
      flaw: "You are proud and stubborn, and you would rather fail alone than ask anyone for help.",
      dramaticCue: "Someone has a very important assignment for you",
      questions: {
        age: "Thirty-four, and every winter of it shows in her knees.",
        purpose: "To find out what became of her brother, and to pay back the captain who sold him.",
        principles: "She never leaves a wounded companion behind, whatever the odds.",
      },
      notes: `${LONG_NOTES}\n${LONG_NOTES}`,
    },
  });
}
