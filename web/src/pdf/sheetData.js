// What the printed sheet says about a character, read from the record alone: plain texts and
// numbers grouped by section, ready to be laid out. Nothing here knows about pages or fonts.
import { ATTRIBUTE_ROWS, attributeMeaning } from "../rules/sheet/attributes.js";
import { displayedDefense } from "../rules/sheet/defense.js";
import { socialLevelOf, socialTitle } from "../rules/sheet/resources.js";
import { canSkillExhaust, skillFocusCost } from "../rules/sheet/skills.js";
import { getSkillDamageTags } from "../rules/skills/skillDamage.js";
import { attackAttribute, attackList, attackName, handOf, shieldAttacks, weaponCategoryLabel } from "../rules/items/attacks.js";
import { SHIELD_TOKEN_PREFIX, handsOf } from "../rules/items/equipping.js";
import { getDisplayActiveEffectTexts, getEffectiveAttributes } from "../rules/items/itemEffects.js";
import { quantityOf } from "../rules/items/carried.js";
import { getFollowerAndSummonableStatBlocks } from "../rules/followers/statBlocks.js";
import { TABLE_LABELS } from "../rules/character/backgroundDraft.js";
import { BG_QUESTIONS } from "../data/background.js";
import { CLASS_NAMES } from "../data/classTable.js";
import { isRecord, listOf, maxFocusOf } from "../rules/core/records.js";
import { playerItemNotes } from "../rules/character/pipeline.js";

const text = (value) => (typeof value === "string" ? value.trim() : typeof value === "number" ? String(value) : "");
const whole = (value, fallback = 0) => {
  const n = Math.trunc(Number(value));
  return Number.isFinite(n) ? n : fallback;
};

// The order of the rolled background tables on the sheet, with their labels without the table number.
const BACKGROUND_TABLE_FIELDS = Object.freeze([
  "socialStanding", "secret", "parents", "linkToOtherPc", "someone", "happenedTo", "flaw", "dramaticCue", "dramaticCueSomeone",
]);
const tableLabel = (field) => TABLE_LABELS[field].replace(/^Table \d+:\s*/, "").replace(/:$/, "");

// Classes in the class table's order, whatever order the record keeps its keys in.
function classesOf(character) {
  const levels = isRecord(character.classLevels) ? character.classLevels : {};
  return CLASS_NAMES.filter((name) => whole(levels[name]) > 0)
    .map((name) => `${name} Lv.${whole(levels[name])}`)
    .join(", ");
}

function identityOf(character) {
  const social = socialLevelOf(character);
  return {
    name: text(character.name) || "Nameless Adventurer",
    player: text(character.playerName),
    level: Math.max(1, whole(character.totalLevel, 1)),
    race: text(character.race),
    classes: classesOf(character),
    specialization: text(character.specialization),
    social: `${social} · ${socialTitle(social)}`,
  };
}

function vitalsOf(character) {
  const { score, gear } = displayedDefense(character);
  return {
    maxHp: Math.max(0, whole(character.maxHp)),
    currentHp: whole(character.currentHp),
    focus: Math.max(0, whole(character.focus)),
    maxFocus: maxFocusOf(character),
    defense: score,
    gearDefense: gear,
    coins: Math.max(0, whole(character.coins)),
  };
}

function attributesOf(character) {
  const { base, effective } = getEffectiveAttributes(character);
  return ATTRIBUTE_ROWS.map(({ code, label }) => ({
    code,
    label: label.replace(/\s*\([A-Z]+\)$/, ""),
    effective: effective[code],
    base: base[code],
    meaning: attributeMeaning(effective[code]).replace(/\s*\(\d\)$/, ""),
  }));
}

// The attack table, with each hand's weapon or shield marked as held (worn shields are listed too,
// as on the sheet's attack panel).
function attacksOf(character, effective) {
  const hands = handsOf(character);
  const held = { ...character, mainHandAttackId: hands.main, offHandAttackId: hands.off };
  return [...attackList(held), ...shieldAttacks(held)].map((attack) => {
    const attribute = attackAttribute(attack);
    const shieldHeld = attack.isVirtualShieldAttack && hands.off === `${SHIELD_TOKEN_PREFIX}${attack.sourceEquippedItemId}`;
    const hand = shieldHeld ? "off" : handOf(held, attack);
    // A shield without Shield bash is held, not swung: no test and no damage to print.
    const swung = !attack.isVirtualShieldAttack || attackName(attack).endsWith("(Shield attack)");
    return {
      name: attackName(attack),
      attribute: swung ? `${attribute} ${effective[attribute]}` : "—",
      damage: swung ? text(attack.damageType) || "Normal (Silver on Crit)" : "—",
      kind: `${weaponCategoryLabel(attack)}${attack.isMelee === false ? ", ranged" : ""}`,
      hand: hand === "main" ? "Main hand" : hand === "off" ? "Off hand" : "",
      special: swung ? text(attack.special) : "",
    };
  });
}

function skillsOf(character) {
  return listOf(character.skills)
    .filter((skill) => isRecord(skill) && text(skill.name))
    .map((skill) => {
      const tags = listOf(skill.typeTags).filter((tag) => typeof tag === "string");
      const focusTagged = tags.includes("Focus");
      const cost = focusTagged ? skillFocusCost(skill) : skill.focusCost;
      let focus = "";
      if (Number.isInteger(cost)) focus = focusTagged ? `Cost: ${cost} Focus` : `Recharge: ${cost} Focus`;
      return {
        name: text(skill.displayName) || text(skill.name),
        origin: text(skill.className) || text(skill.origin),
        tags,
        focus,
        damage: getSkillDamageTags(skill),
        // A box to tick in pencil when it is used up; passive skills never are.
        exhaustible: canSkillExhaust(tags) || tags.includes("Spell") || tags.includes("Focus"),
        exhausted: skill.exhausted === true,
        description: text(skill.description),
      };
    });
}

// Inventory items, the equipped ones first and marked; equipped entries with no item of their
// own (a gadget, a racial weapon) follow them.
function equipmentOf(character) {
  const equipped = listOf(character.equippedItems).filter(isRecord);
  const wornIds = new Set(equipped.map((entry) => entry.inventoryItemId).filter(Boolean));
  const items = listOf(character.inventory).filter((item) => isRecord(item) && text(item.name));
  const row = (item, isEquipped) => ({
    name: text(item.name),
    quantity: quantityOf(item),
    category: text(item.category) || "Gear",
    equipped: isEquipped,
    notes: text(playerItemNotes(item)) || text(item.equipEffect),
  });
  const inventoryIds = new Set(items.map((item) => item.id));
  const loose = equipped
    .filter((entry) => text(entry.name) && !(entry.inventoryItemId && inventoryIds.has(entry.inventoryItemId)))
    .map((entry) => ({ ...row({ ...entry, notes: entry.effect }, true), quantity: 1 }));
  return [
    ...items.filter((item) => wornIds.has(item.id)).map((item) => row(item, true)),
    ...loose,
    ...items.filter((item) => !wornIds.has(item.id)).map((item) => row(item, false)),
  ];
}

function followersOf(character) {
  let blocks;
  try {
    blocks = getFollowerAndSummonableStatBlocks(character);
  } catch {
    blocks = [];
  }
  return blocks.map((block) => {
    const traits = [
      ["Senses", text(block.senses)],
      ["Immune", listOf(block.immunities).join(", ")],
      ["Resistant", listOf(block.resistances).join(", ")],
      ["Vulnerable", listOf(block.vulnerabilities).join(", ")],
      ["Features", text(block.specialFeatures)],
      ["Abilities", text(block.abilities)],
    ].filter(([, value]) => value);
    return {
      name: text(block.name),
      source: text(block.source),
      recruited: block.isCurrentlyRecruited,
      type: [text(block.creatureType), block.isMount ? "Mount" : ""].filter(Boolean).join(", "),
      maxHp: Math.max(0, whole(block.maxHp)),
      defense: block.defense === null || block.defense === undefined ? null : whole(block.defense),
      attacks: text(block.attacks),
      movement: text(block.movement),
      traits: traits.map(([label, value]) => ({ label, value })),
    };
  });
}

function backgroundOf(character) {
  const bg = isRecord(character.background) ? character.background : {};
  const entries = [];
  if (bg.hasBackground !== false) {
    for (const field of BACKGROUND_TABLE_FIELDS) if (text(bg[field])) entries.push({ label: tableLabel(field), text: text(bg[field]) });
    for (const link of listOf(bg.partyLinks).filter(isRecord)) {
      if (text(link.link)) entries.push({ label: `Link to ${text(link.targetPcName) || "another character"}`, text: text(link.link) });
    }
    const answers = isRecord(bg.questions) ? bg.questions : {};
    for (const question of BG_QUESTIONS) if (text(answers[question.id])) entries.push({ label: question.title, text: text(answers[question.id]) });
  }
  if (text(bg.notes)) entries.push({ label: "Notes", text: text(bg.notes) });
  return entries;
}

/**
 * Everything the printed sheet shows about this character.
 * @param {object} character a character record
 */
export function sheetData(character) {
  if (!isRecord(character)) throw new TypeError("The PDF sheet needs a character record.");
  const { effective } = getEffectiveAttributes(character);
  return {
    identity: identityOf(character),
    vitals: vitalsOf(character),
    attributes: attributesOf(character),
    attacks: attacksOf(character, effective),
    conditions: listOf(character.activeConditions).filter((name) => typeof name === "string" && name),
    effects: getDisplayActiveEffectTexts(character).map(text).filter(Boolean),
    skills: skillsOf(character),
    equipment: equipmentOf(character),
    followers: followersOf(character),
    background: backgroundOf(character),
  };
}
