// The inventory as the shop and inventory screen changes it: buying, selling, dropping, quantities,
// hand-made items, sending an item to the party vault, and equipping with the attack a weapon
// gives and the hands that hold it. Every rule answers with a new record, or null after telling
// the player why it could not be done.
import { UNARMED_ATTACK_ID, findStandardItem } from "../../data/equipment.js";
import { classifyItem, inferEquipmentCategory, isMagicalItem } from "./itemClassification.js";
import { randomBase36 } from "../core/dice.js";
import { isRecord, listOf } from "../core/records.js";
import { tell } from "../core/ask.js";

export const MAX_QUANTITY = 999;
export const MAX_PRICE = 100000;
export const SHIELD_TOKEN_PREFIX = "shield:";
export const VAULT_ID_PREFIX = "vault_from_inventory_";

// What the player reads when something cannot be done.
export const MESSAGES = Object.freeze({
  quantityNotWhole: "Enter a whole number of at least 1 as the quantity.",
  quantityTooLarge: `A quantity can be at most ${MAX_QUANTITY}.`,
  priceNotWhole: "Enter the value as a whole number of coins, 0 or more.",
  priceTooLarge: `A value can be at most ${MAX_PRICE} coins.`,
  nameMissing: "Give the item a name.",
  itemGone: "That item is no longer in the inventory.",
  notEquippable: (name) => `${name} is not something you can wear or wield.`,
  alreadyEquipped: (name) => `${name} is already equipped.`,
  cannotAfford: (name, cost, coins) => `${name} costs ${cost} coins; you have only ${coins}.`,
  worthless: (name) => `Nobody will pay a coin for ${name}.`,
  twoHandedOffHand: (name) => `${name} needs both hands: hold it in the main hand.`,
  sameHand: (name) => `${name} is already held in the other hand.`,
  offHandTaken: (name) => `The off hand is busy: ${name} needs both hands.`,
});

// What the screen says about the pack and the hands.
export const INVENTORY_TEXTS = Object.freeze({
  emptyPack: "The pack is empty. Visit the Shop tab to buy gear.",
  gadget: "A Tinker gadget: built, worn and scrapped from the Gadgets screen.",
  sellsFor: (coins) => `Sells for ${coins} coin${coins === 1 ? "" : "s"} each`,
  bothHands: (name) => `${name} needs both hands: the off hand stays free.`,
  added: (name) => `${name} added to the inventory.`,
});

export const dropQuestion = (item) => `Drop ${item.name} (${quantityOf(item)})? It is gone for good.`;
export const soldMessage = (name, coins) => `Sold ${name} for ${coins} coin${coins === 1 ? "" : "s"}.`;
export const boughtMessage = (name, quantity, cost) =>
  `Bought ${quantity > 1 ? `${quantity} × ` : ""}${name} for ${cost} coin${cost === 1 ? "" : "s"}.`;
export const movedToVaultMessage = (name) => `${name} is now in the party vault.`;

const coinsOf = (character) => Math.max(0, Math.trunc(Number(character?.coins) || 0));
export const quantityOf = (item) => {
  const q = Math.trunc(Number(item?.quantity));
  return Number.isFinite(q) && q >= 1 ? q : 1;
};
const items = (character) => listOf(character?.inventory);
const entries = (character) => listOf(character?.equippedItems);
const newId = (prefix, now) => `${prefix}_${now}_${randomBase36(4)}`;

function findItem(character, itemId) {
  const item = items(character).find((candidate) => isRecord(candidate) && candidate.id === itemId);
  if (!item) tell(MESSAGES.itemGone);
  return item ?? null;
}

// ---------------------------------------------------------------------------------------------
// Typed numbers

/**
 * Reads a quantity the player typed: { value } for a whole number 1..MAX_QUANTITY, else
 * { error } with the sentence to show.
 */
export function readQuantity(text) {
  const trimmed = String(text ?? "").trim();
  if (!/^\d+$/.test(trimmed) || Number(trimmed) < 1) return { error: MESSAGES.quantityNotWhole };
  const value = Number(trimmed);
  if (value > MAX_QUANTITY) return { error: MESSAGES.quantityTooLarge };
  return { value };
}

/** Reads a coin value the player typed (empty counts as 0). */
export function readPrice(text) {
  const trimmed = String(text ?? "").trim();
  if (trimmed === "") return { value: 0 };
  if (!/^\d+$/.test(trimmed)) return { error: MESSAGES.priceNotWhole };
  const value = Number(trimmed);
  if (value > MAX_PRICE) return { error: MESSAGES.priceTooLarge };
  return { value };
}

// ---------------------------------------------------------------------------------------------
// Coins

/** What the shop asks for one unit. */
export function shopPrice(record) {
  const value = Math.trunc(Number(record?.valueInCoins));
  return Number.isFinite(value) && value > 0 ? value : 0;
}

/**
 * What the player gets for one unit: treasure its coin value, anything else half its price (an
 * item carried from before prices were kept sells by the standard ware of its name).
 */
export function sellPrice(item) {
  if (isMagicalItem(item)) return shopPrice(item);
  const value = shopPrice(item) || shopPrice(findStandardItem(item?.name));
  return Math.floor(value / 2);
}

const sameStack = (a, b) =>
  isRecord(a) &&
  !a.isGadget &&
  !a.treasureData &&
  !a.isCustom &&
  a.name === b.name &&
  (a.category || "Gear") === (b.category || "Gear");

/** An inventory item for `quantity` units of a standard record. */
export function inventoryItemFromStandard(record, quantity, now = Date.now()) {
  const item = {
    id: newId("inv_shop", now),
    name: record.name,
    quantity,
    category: record.category,
    notes: record.notes,
  };
  if (record.valueInCoins !== undefined) item.valueInCoins = record.valueInCoins;
  if (record.shopD66 !== undefined) item.shopD66 = record.shopD66;
  if (record.defenseValue !== undefined) item.defenseValue = record.defenseValue;
  if (record.equipEffect !== undefined) item.equipEffect = record.equipEffect;
  if (record.attackData) item.attackData = { ...record.attackData };
  return item;
}

/** Buys `quantity` units; the coins never go below 0. */
export function buyItem(character, record, quantity = 1, now = Date.now()) {
  const cost = shopPrice(record) * quantity;
  const coins = coinsOf(character);
  if (cost > coins) {
    tell(MESSAGES.cannotAfford(quantity > 1 ? `${quantity} × ${record.name}` : record.name, cost, coins));
    return null;
  }
  const inventory = items(character);
  const fresh = inventoryItemFromStandard(record, quantity, now);
  const index = inventory.findIndex((item) => sameStack(item, fresh));
  const nextInventory =
    index < 0
      ? [...inventory, fresh]
      : inventory.map((item, i) => (i === index ? { ...item, quantity: quantityOf(item) + quantity } : item));
  return { ...character, coins: coins - cost, inventory: nextInventory };
}

/** Takes `count` units of an item out of the inventory, unequipping it when none are left. */
export function removeUnits(character, itemId, count = 1) {
  const item = items(character).find((candidate) => isRecord(candidate) && candidate.id === itemId);
  if (!item) return character;
  const left = quantityOf(item) - count;
  if (left >= 1) {
    return { ...character, inventory: items(character).map((i) => (i === item ? { ...i, quantity: left } : i)) };
  }
  let next = character;
  for (const entry of entries(character)) {
    if (isRecord(entry) && entry.inventoryItemId === itemId) next = unequipEntry(next, entry.id);
  }
  return { ...next, inventory: items(next).filter((i) => i !== item && !(isRecord(i) && i.id === itemId)) };
}

/** Sells one unit. */
export function sellItem(character, itemId) {
  const item = findItem(character, itemId);
  if (!item) return null;
  const price = sellPrice(item);
  if (price <= 0) {
    tell(MESSAGES.worthless(item.name));
    return null;
  }
  const next = removeUnits(character, itemId, 1);
  return { ...next, coins: coinsOf(character) + price };
}

/** Drops the whole stack (the screen asks first). */
export function dropItem(character, itemId) {
  const item = findItem(character, itemId);
  if (!item) return null;
  return removeUnits(character, itemId, quantityOf(item));
}

/** Sets the quantity the player typed. */
export function setItemQuantity(character, itemId, text) {
  const item = findItem(character, itemId);
  if (!item) return null;
  const read = readQuantity(text);
  if (read.error) {
    tell(read.error);
    return null;
  }
  if (read.value === quantityOf(item) && item.quantity === read.value) return character;
  return { ...character, inventory: items(character).map((i) => (i === item ? { ...i, quantity: read.value } : i)) };
}

// What a hand-made item can be; left open, its words decide.
export const HAND_MADE_CATEGORIES = Object.freeze(["Gear", "Weapon", "Armor", "Shield", "Consumable"]);

/**
 * Adds an item the player describes: name, quantity, coin value, notes and an optional rule
 * text that applies while it is worn or wielded.
 */
export function addCustomItem(character, form, now = Date.now()) {
  const name = String(form?.name ?? "").trim();
  if (!name) {
    tell(MESSAGES.nameMissing);
    return null;
  }
  const quantity = readQuantity(form?.quantity ?? "1");
  if (quantity.error) {
    tell(quantity.error);
    return null;
  }
  const price = readPrice(form?.value);
  if (price.error) {
    tell(price.error);
    return null;
  }
  const notes = String(form?.notes ?? "").trim();
  const effect = String(form?.effect ?? "").trim();
  const item = { id: newId("inv_custom", now), name, quantity: quantity.value, isCustom: true, notes };
  if (price.value > 0) item.valueInCoins = price.value;
  if (effect) item.equipEffect = effect;
  const category = HAND_MADE_CATEGORIES.includes(form?.category) ? form.category : inferEquipmentCategory(name, `${notes} ${effect}`);
  const classified = classifyItem({ ...item, category });
  return { ...character, inventory: [...items(character), classified] };
}

// ---------------------------------------------------------------------------------------------
// The party vault

const VAULT_TYPE_BY_CATEGORY = { Weapon: "Wielded", Armor: "Worn", Shield: "Worn", Consumable: "Consumable" };
const CREATOR_FIELDS = [
  "elixirCreatorId", "elixirBatch", "bloodstoneCreatorId", "bloodstoneCha", "soulstoneCreatorId",
  "soulstoneRecipient", "herbalTeaCreatorId", "herbalTeaWis", "herbalTeaBatch",
];

/**
 * The vault entry one unit of an item becomes. A treasure goes back as it came (under a new id);
 * anything else is described by its category, its notes and what it would sell for, and keeps its
 * classification so it comes back the same item.
 */
export function vaultEntryFromItem(item, now = Date.now()) {
  const id = `${VAULT_ID_PREFIX}${now}_${randomBase36(5)}`;
  const treasure = isRecord(item.treasureData) ? item.treasureData : null;
  let entry;
  if (treasure) {
    entry = { ...treasure, id };
    if (item.name && item.name !== (treasure.customName || treasure.name)) entry.customName = item.name;
  } else {
    const value = sellPrice(item);
    const effects = item.isCustom && typeof item.equipEffect === "string" && item.equipEffect ? [item.equipEffect] : [];
    entry = {
      id,
      name: item.name,
      customName: item.name,
      itemType: VAULT_TYPE_BY_CATEGORY[item.category] || "Valuable",
      baseType: item.name,
      coreName: item.name,
      valueText: value > 0 ? `${value} coins` : "",
      effects,
      lore: typeof item.notes === "string" ? item.notes : "",
      rollLog: [],
      timestamp: new Date(now).toISOString(),
      category: item.category || "Gear",
    };
    if (item.defenseValue !== undefined) entry.defenseValue = item.defenseValue;
    if (item.attackData) entry.attackData = item.attackData;
  }
  for (const field of CREATOR_FIELDS) if (item[field] !== undefined) entry[field] = item[field];
  entry.manual = true;
  entry.movedFromInventory = true;
  return entry;
}

/** One unit leaves the inventory for the vault: { character, entry }, or null. */
export function moveItemToVault(character, itemId, now = Date.now()) {
  const item = findItem(character, itemId);
  if (!item) return null;
  return { character: removeUnits(character, itemId, 1), entry: vaultEntryFromItem(item, now) };
}

// ---------------------------------------------------------------------------------------------
// Equipping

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
  return entries(character).find((entry) => isRecord(entry) && entry.inventoryItemId === itemId) ?? null;
}

const cutAtParenthesis = (name) => String(name ?? "").split("(")[0].trim();

export const isTwoHanded = (attack) =>
  isRecord(attack) && (attack.weaponCategory === "two-handed-melee" || attack.weaponCategory === "two-handed-ranged");

const attackById = (character, id) => listOf(character?.attacks).find((a) => isRecord(a) && a.id === id) ?? null;

/** Puts on an item: its equipped entry, the attack a weapon gives, and free hands filled. */
export function equipItem(character, itemId, now = Date.now()) {
  const found = findItem(character, itemId);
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
  const entryId = newId("eq", now);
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
  let next = { ...character, inventory: items(character).map((i) => (i === found ? item : i)) };
  if (isRecord(item.attackData)) {
    const data = item.attackData;
    const attack = {
      id: newId("att", now),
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
    next = { ...next, attacks, equippedItems: [...entries(character), entry] };
    if (!heldWeapon(next, next.mainHandAttackId)) next = holdInMainHand(next, attack);
    return next;
  }
  next = { ...next, equippedItems: [...entries(character), entry] };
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
  const entry = entries(character).find((candidate) => isRecord(candidate) && candidate.id === entryId);
  if (!entry) return character;
  const goneAttack = (attack) =>
    isRecord(attack) &&
    attack.id !== UNARMED_ATTACK_ID &&
    (attack.sourceEquippedItemId === entry.id || (entry.attackId && attack.id === entry.attackId));
  const removed = new Set(listOf(character.attacks).filter(goneAttack).map((a) => a.id));
  const next = {
    ...character,
    equippedItems: entries(character).filter((candidate) => candidate !== entry),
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
  return entries(character)
    .filter((entry) => isRecord(entry) && entry.category === "Shield")
    .map((entry) => ({ token: SHIELD_TOKEN_PREFIX + entry.id, name: entry.name }));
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

/** The standard record an inventory item was bought as, when there is one. */
export const standardRecordOf = (item) => (isRecord(item) && !item.treasureData ? findStandardItem(item.name) : undefined);
