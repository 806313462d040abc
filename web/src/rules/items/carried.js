// What a character carries, as every inventory rule reads it: the items and equipped entries,
// one item found by id, quantities, new ids, and the sentences told when something cannot be done.
import { randomBase36 } from "../core/dice.js";
import { isRecord, listOf } from "../core/records.js";
import { tell } from "../core/ask.js";
import { coinsText } from "../core/words.js";

export const MAX_QUANTITY = 999;
export const MAX_PRICE = 100000;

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
  cannotAfford: (name, cost, coins) => `${name} costs ${coinsText(cost)}; you have only ${coins}.`,
  worthless: (name) => `Nobody will pay a coin for ${name}.`,
  twoHandedOffHand: (name) => `${name} needs both hands: hold it in the main hand.`,
  sameHand: (name) => `${name} is already held in the other hand.`,
  offHandTaken: (name) => `The off hand is busy: ${name} needs both hands.`,
});

export const quantityOf = (item) => {
  const q = Math.trunc(Number(item?.quantity));
  return Number.isFinite(q) && q >= 1 ? q : 1;
};
export const itemsOf = (character) => listOf(character?.inventory);
export const equippedOf = (character) => listOf(character?.equippedItems);
export const newItemId = (prefix, now) => `${prefix}_${now}_${randomBase36(4)}`;

/** The carried item with this id, or null after telling the player it is gone. */
export function findCarriedItem(character, itemId) {
  const item = itemsOf(character).find((candidate) => isRecord(candidate) && candidate.id === itemId);
  if (!item) tell(MESSAGES.itemGone);
  return item ?? null;
}
