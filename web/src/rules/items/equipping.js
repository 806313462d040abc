// Equipping and the hands: an item put on becomes an equipped entry backed by it, with the attack
// a weapon gives; free hands take it; taking it off clears both and the hand that held them.
import { UNARMED_ATTACK_ID } from "../../data/equipment.js";
import { classifyItem, isMagicalItem } from "./itemClassification.js";
import { isRecord, listOf } from "../core/records.js";
import { tell } from "../core/ask.js";
import { MESSAGES, equippedOf, findCarriedItem, itemsOf, newItemId } from "./carried.js";

export const SHIELD_TOKEN_PREFIX = "shield:";


const treasureTypeOf = (item) => String(item?.treasureData?.itemType ?? "").toLowerCase();

/** Whether an item can be worn or wielded (gadgets follow their own rules). */
export function isEquippable(item) {
  if (!isRecord(item) || item.isGadget) return false;
  if (["Weapon", "Armor", "Shield"].includes(item.category)) return true;
  if (item.category === "Consumable") return false;
  if (["wielded", "worn", "wondrous"].includes(treasureTypeOf(item))) return true;
  return item.isCustom === true && typeof item.equipEffect === "string" && item.equipEffect.trim() !== "";
}

export function equippedEntryFor(character, itemId) {
  return equippedOf(character).find((entry) => isRecord(entry) && entry.inventoryItemId === itemId) ?? null;
}

const cutAtParenthesis = (name) => String(name ?? "").split("(")[0].trim();

export const isTwoHanded = (attack) =>
  isRecord(attack) && (attack.weaponCategory === "two-handed-melee" || attack.weaponCategory === "two-handed-ranged");

const attackById = (character, id) => listOf(character?.attacks).find((a) => isRecord(a) && a.id === id) ?? null;

/** Puts on an item: its equipped entry, the attack a weapon gives, and free hands filled. */
export function equipItem(character, itemId, now = Date.now()) {
  const found = findCarriedItem(character, itemId);
  if (!found) return null;
  const item = classifyItem(found, { magical: isMagicalItem(found) });
  if (!isEquippable(item)) {
    tell(MESSAGES.notEquippable(item.name));
    return null;
  }
  if (equippedEntryFor(character, itemId)) {
    tell(MESSAGES.alreadyEquipped(item.name));
    return null;
  }
  const entryId = newItemId("eq", now);
  const entry = {
    id: entryId,
    name: item.name,
    effect: item.equipEffect || item.notes || "",
    category: item.category || "Gear",
    inventoryItemId: item.id,
  };
  if (item.defenseValue !== undefined) entry.defenseValue = item.defenseValue;
  if (item.treasureData) entry.treasureData = item.treasureData;
  if (item.sourceTreasureId) entry.sourceTreasureId = item.sourceTreasureId;
  if (item.consideredUnarmored) entry.consideredUnarmored = true;

  let attacks = listOf(character.attacks);
  let next = { ...character, inventory: itemsOf(character).map((i) => (i === found ? item : i)) };
  if (isRecord(item.attackData)) {
    const data = item.attackData;
    const attack = {
      id: newItemId("att", now),
      name: cutAtParenthesis(item.name) || item.name,
      attribute: data.attribute === "DEX" ? "DEX" : "STR",
      damageType: data.damageType,
      special: data.special ?? "",
      isMelee: data.isMelee !== false,
      weaponCategory: data.weaponCategory,
      sourceInventoryItemId: item.id,
      sourceEquippedItemId: entryId,
      versatileTwoHanded: Boolean(data.versatileTwoHanded),
      sourceBaseType: data.sourceBaseType || item.treasureData?.baseType || "",
    };
    if (item.sourceTreasureId) attack.sourceTreasureId = item.sourceTreasureId;
    entry.attackId = attack.id;
    attacks = [...attacks.filter((a) => !(isRecord(a) && a.sourceInventoryItemId === item.id)), attack];
    next = { ...next, attacks, equippedItems: [...equippedOf(character), entry] };
    if (!heldWeapon(next, next.mainHandAttackId)) next = holdInMainHand(next, attack);
    return next;
  }
  next = { ...next, equippedItems: [...equippedOf(character), entry] };
  if (entry.category === "Shield" && !next.offHandAttackId && !isTwoHanded(attackById(next, next.mainHandAttackId))) {
    next = { ...next, offHandAttackId: SHIELD_TOKEN_PREFIX + entryId };
  }
  return next;
}

// A main hand holding nothing or bare hands counts as free.
function heldWeapon(character, attackId) {
  const attack = attackById(character, attackId);
  return attack && attack.weaponCategory !== "bare-hands" && attack.id !== UNARMED_ATTACK_ID ? attack : null;
}

function holdInMainHand(character, attack) {
  const next = { ...character, mainHandAttackId: attack.id };
  if (next.offHandAttackId === attack.id || isTwoHanded(attack)) delete next.offHandAttackId;
  return next;
}

/** Takes off an equipped entry, its attack and whatever hand held either. */
export function unequipEntry(character, entryId) {
  const entry = equippedOf(character).find((candidate) => isRecord(candidate) && candidate.id === entryId);
  if (!entry) return character;
  const goneAttack = (attack) =>
    isRecord(attack) &&
    attack.id !== UNARMED_ATTACK_ID &&
    (attack.sourceEquippedItemId === entry.id || (entry.attackId && attack.id === entry.attackId));
  const removed = new Set(listOf(character.attacks).filter(goneAttack).map((a) => a.id));
  const next = {
    ...character,
    equippedItems: equippedOf(character).filter((candidate) => candidate !== entry),
    attacks: listOf(character.attacks).filter((attack) => !goneAttack(attack)),
  };
  if (removed.has(next.mainHandAttackId)) delete next.mainHandAttackId;
  if (removed.has(next.offHandAttackId) || next.offHandAttackId === SHIELD_TOKEN_PREFIX + entry.id) delete next.offHandAttackId;
  return next;
}

export function unequipItem(character, itemId) {
  const entry = equippedEntryFor(character, itemId);
  return entry ? unequipEntry(character, entry.id) : character;
}

// ---------------------------------------------------------------------------------------------
// Hands

/** The shields worn, each as its off-hand token. */
export function wornShields(character) {
  return equippedOf(character)
    .filter((entry) => isRecord(entry) && entry.category === "Shield")
    .map((entry) => ({ token: SHIELD_TOKEN_PREFIX + entry.id, name: entry.name }));
}

/**
 * The hands as they stand: { main, off }, the attack id in the main hand and the attack id or
 * shield token in the off hand ("" for an empty hand). A record that never chose holds nothing,
 * as the sheet, the shop and the Defense rules read it.
 */
export function handsOf(character) {
  const chosen = (value) => (typeof value === "string" ? value : "");
  return { main: chosen(character?.mainHandAttackId), off: chosen(character?.offHandAttackId) };
}

/** Puts an attack in the main hand ("" for none); a two-handed weapon frees the off hand. */
export function setMainHand(character, attackId) {
  if (!attackId) {
    const next = { ...character };
    delete next.mainHandAttackId;
    return next;
  }
  const attack = attackById(character, attackId);
  if (!attack) return null;
  return holdInMainHand(character, attack);
}

/** Puts an attack or a shield token in the off hand ("" for none). */
export function setOffHand(character, token) {
  const next = { ...character };
  if (!token) {
    delete next.offHandAttackId;
    return next;
  }
  const main = attackById(character, character.mainHandAttackId);
  if (isTwoHanded(main)) {
    tell(MESSAGES.offHandTaken(main.name));
    return null;
  }
  if (token.startsWith(SHIELD_TOKEN_PREFIX)) {
    if (!wornShields(character).some((shield) => shield.token === token)) return null;
    next.offHandAttackId = token;
    return next;
  }
  const attack = attackById(character, token);
  if (!attack) return null;
  if (isTwoHanded(attack)) {
    tell(MESSAGES.twoHandedOffHand(attack.name));
    return null;
  }
  if (attack.id === character.mainHandAttackId && attack.id !== UNARMED_ATTACK_ID) {
    tell(MESSAGES.sameHand(attack.name));
    return null;
  }
  next.offHandAttackId = attack.id;
  return next;
}
