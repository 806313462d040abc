// The character's attacks as the sheet shows them, and the attack roll: a test of the attack's
// attribute whose roll entry names the attack and the damage it deals.
import { UNARMED_ATTACK_ID } from "../../data/equipment.js";
import { performAttributeTest } from "../core/rulesEngine.js";
import { isRecord, listOf } from "../core/records.js";
import { SHIELD_TOKEN_PREFIX } from "./equipping.js";
import { tar, tsa } from "../gadgets/shieldsAndElements.js";
import { isWildShapeActive } from "./itemEffects.js";
import { WILD_SHAPE_FORMS } from "../../data/wildShapeForms.js";

export const WEAPON_CATEGORY_LABELS = Object.freeze({
  "bare-hands": "Bare hands",
  "two-handed-ranged": "Two-handed ranged",
  "one-handed-ranged": "One-handed ranged",
  "two-handed-melee": "Two-handed melee",
  "one-handed-melee-light": "One-handed light melee",
  shield: "Shield",
  "one-handed-melee": "One-handed melee",
});

export const weaponCategoryLabel = (attack) =>
  WEAPON_CATEGORY_LABELS[attack?.weaponCategory] || WEAPON_CATEGORY_LABELS["one-handed-melee"];

export const attackName = (attack) =>
  typeof attack?.name === "string" && attack.name.trim() ? attack.name : "Unnamed attack";

export const attackAttribute = (attack) => (attack?.attribute === "DEX" ? "DEX" : "STR");

/** The attacks the sheet lists: the character's own, bare hands always among them. */
export function attackList(character) {
  return listOf(character?.attacks).filter((attack) => isRecord(attack) && attack.id);
}

const ONE_HANDED = new Set(["one-handed-melee", "one-handed-melee-light"]);

/** The natural attack of the beast a wild shape has taken, or none. */
export function wildShapeAttacks(character) {
  if (!isWildShapeActive(character)) return [];
  const form = WILD_SHAPE_FORMS.find((entry) => entry.id === character.wildShape.formId);
  if (!form?.attack) return [];
  return [{
    id: `wild_shape_${form.id}_attack`,
    name: `${form.attack.name} (${form.name} form)`,
    attribute: form.attack.attribute,
    damageType: "Normal",
    isMelee: true,
    weaponCategory: "bare-hands",
    special: `${form.name} form: natural weapons`,
    isWildShapeAttack: true,
  }];
}

/**
 * The attacks the sheet lists: in wild shape only the beast's own (weapons and shields give
 * nothing in that shape); otherwise the character's attacks and one per equipped shield.
 */
export function displayedAttacks(character) {
  if (isWildShapeActive(character)) return wildShapeAttacks(character);
  return [...attackList(character), ...shieldAttacks(character)];
}

/** The attack each equipped shield offers, with what Shield bash allows. */
export function shieldAttacks(character) {
  const hasBash = listOf(character?.skills).some((skill) => typeof skill?.name === "string" && skill.name.toLowerCase() === "shield bash");
  const main = attackList(character).find((attack) => attack.id === character?.mainHandAttackId);
  return tsa(listOf(character?.equippedItems), hasBash, Boolean(main && ONE_HANDED.has(main.weaponCategory)), character?.offHandAttackId);
}

/** Which hand holds an attack: "main", "off" or null. */
export function handOf(character, attack) {
  if (character?.mainHandAttackId === attack.id) return "main";
  if (character?.offHandAttackId === attack.id) return "off";
  return null;
}

/** What the off hand holds, as a name: a shield, a weapon, or nothing. */
export function offHandName(character) {
  const token = character?.offHandAttackId;
  if (typeof token !== "string" || !token) return "";
  if (token.startsWith(SHIELD_TOKEN_PREFIX)) {
    const id = token.slice(SHIELD_TOKEN_PREFIX.length);
    return listOf(character.equippedItems).find((entry) => isRecord(entry) && entry.id === id)?.name ?? "";
  }
  const attack = attackList(character).find((candidate) => candidate.id === token);
  return attack ? attackName(attack) : "";
}

export function mainHandName(character) {
  const id = character?.mainHandAttackId;
  const attack = attackList(character).find((candidate) => candidate.id === id);
  return attack ? attackName(attack) : "";
}

export const attackRollLabel = (attack, score) => `${attackName(attack)} attack (${attackAttribute(attack)} ${score})`;

/**
 * Rolls an attack: the attribute test with the mode; the entry names the attack and carries its
 * damage type. `note` (a skill's name, for example) is added to the details.
 */
export function rollAttack(attack, score, mode = "normal", note = "") {
  const attribute = attackAttribute(attack);
  const { result, awardFocus } = performAttributeTest(attribute, score, mode, attackRollLabel(attack, score));
  const damageType = attack.damageType || "Normal (Silver on Crit)";
  const details = `${result.details} Damage: ${damageType}.${note ? ` ${note}` : ""}`;
  const entry = { ...result, details, damageType, attackId: attack.id };
  // A gadget weapon with a running element adds its damage to the hit.
  return { result: attack.elementalDamage ? tar(attack, entry) : entry, awardFocus };
}

export const isUnarmed = (attack) => attack?.id === UNARMED_ATTACK_ID || attack?.weaponCategory === "bare-hands";

// The attack kinds skills ask for: bare hands, anything aimed, anything swung.
const FITS_KIND = Object.freeze({
  bare: isUnarmed,
  ranged: (attack) => attack.isMelee === false,
  melee: (attack) => attack.isMelee !== false,
});

/**
 * The attack a skill of this kind uses: the main-hand attack when it fits, else the first that
 * fits (for melee a weapon before bare hands); null when there is none.
 */
export function attackForKind(character, kind) {
  const fits = FITS_KIND[kind];
  if (!fits) return null;
  const attacks = attackList(character).filter(fits);
  const held = attacks.find((attack) => attack.id === character?.mainHandAttackId);
  if (held) return held;
  return attacks.find((attack) => !isUnarmed(attack)) ?? attacks[0] ?? null;
}
