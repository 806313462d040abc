// The inventory as the shop and inventory screen changes it: buying, selling, dropping, quantities
// and hand-made items. Equipping and the hands live in equipping.js, the party vault in
// vaultTransfer.js. Every rule answers with a new record, or null after telling the player why it
// could not be done.
import { findStandardItem } from "../../data/equipment.js";
import { classifyItem, inferEquipmentCategory, isMagicalItem } from "./itemClassification.js";
import { isRecord } from "../core/records.js";
import { tell } from "../core/ask.js";
import { MAX_PRICE, MAX_QUANTITY, MESSAGES, equippedOf, findCarriedItem, itemsOf, newItemId, quantityOf } from "./carried.js";
import { unequipEntry } from "./equipping.js";

// What the screen says about the pack and the hands.
export const INVENTORY_TEXTS = Object.freeze({
  emptyPack: "The pack is empty. Visit the Shop tab to buy gear.",
  gadget: "A Tinker gadget: built, worn and scrapped from the Gadgets screen.",
  sellsFor: (coins) => `Sells for ${coins} coin${coins === 1 ? "" : "s"} each`,
  bothHands: (name) => `${name} needs both hands: the off hand stays free.`,
  added: (name) => `${name} added to the inventory.`,
});

export const dropQuestion = (item) => `Drop ${item.name} (${quantityOf(item)})? It is gone for good.`;
/** What to ask before a sale takes the last of an equipped item off, or null when nothing is worn. */
export function sellQuestion(character, item) {
  const equipped = equippedOf(character).some((entry) => isRecord(entry) && entry.inventoryItemId === item?.id);
  if (!equipped || quantityOf(item) > 1) return null;
  const coins = sellPrice(item);
  return `Sell ${item.name} for ${coins} coin${coins === 1 ? "" : "s"}? It is equipped; selling it takes it off first.`;
}
export const soldMessage = (name, coins) => `Sold ${name} for ${coins} coin${coins === 1 ? "" : "s"}.`;
export const boughtMessage = (name, quantity, cost) =>
  `Bought ${quantity > 1 ? `${quantity} × ` : ""}${name} for ${cost} coin${cost === 1 ? "" : "s"}.`;

const coinsOf = (character) => Math.max(0, Math.trunc(Number(character?.coins) || 0));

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
    id: newItemId("inv_shop", now),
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
  const inventory = itemsOf(character);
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
  const item = itemsOf(character).find((candidate) => isRecord(candidate) && candidate.id === itemId);
  if (!item) return character;
  const left = quantityOf(item) - count;
  if (left >= 1) {
    return { ...character, inventory: itemsOf(character).map((i) => (i === item ? { ...i, quantity: left } : i)) };
  }
  let next = character;
  for (const entry of equippedOf(character)) {
    if (isRecord(entry) && entry.inventoryItemId === itemId) next = unequipEntry(next, entry.id);
  }
  return { ...next, inventory: itemsOf(next).filter((i) => i !== item && !(isRecord(i) && i.id === itemId)) };
}

/** Sells one unit. */
export function sellItem(character, itemId) {
  const item = findCarriedItem(character, itemId);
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
  const item = findCarriedItem(character, itemId);
  if (!item) return null;
  return removeUnits(character, itemId, quantityOf(item));
}

/** Sets the quantity the player typed. */
export function setItemQuantity(character, itemId, text) {
  const item = findCarriedItem(character, itemId);
  if (!item) return null;
  const read = readQuantity(text);
  if (read.error) {
    tell(read.error);
    return null;
  }
  if (read.value === quantityOf(item) && item.quantity === read.value) return character;
  return { ...character, inventory: itemsOf(character).map((i) => (i === item ? { ...i, quantity: read.value } : i)) };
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
  const item = { id: newItemId("inv_custom", now), name, quantity: quantity.value, isCustom: true, notes };
  if (price.value > 0) item.valueInCoins = price.value;
  if (effect) item.equipEffect = effect;
  const category = HAND_MADE_CATEGORIES.includes(form?.category) ? form.category : inferEquipmentCategory(name, `${notes} ${effect}`);
  const classified = classifyItem({ ...item, category });
  return { ...character, inventory: [...itemsOf(character), classified] };
}

/** The standard record an inventory item was bought as, when there is one. */
export const standardRecordOf = (item) => (isRecord(item) && !item.treasureData ? findStandardItem(item.name) : undefined);
