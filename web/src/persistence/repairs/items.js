// Repairs of older inventories: split and merged items, equipped entries and their attacks.
import { NORMAL_DAMAGE, MAGICAL_DAMAGE, UNARMED_ATTACK_ID } from "../../data/equipment.js";
import {
  classifyItem,
  inferEquipmentCategory,
  inferWeaponCategory,
  isMagicalItem,
} from "../../rules/items/itemClassification.js";
import { isRecord } from "../../rules/core/records.js";

const lowerTrim = (value) => (typeof value === "string" ? value.trim().toLowerCase() : "");

function wholeQuantity(value) {
  const quantity = Math.trunc(Number(value));
  return Number.isFinite(quantity) && quantity >= 1 ? quantity : 1;
}

const cutAtParenthesis = (name) => (typeof name === "string" ? name.split("(")[0].trim() : "");

const SPLIT_NOTES = {
  bedroll: "Rolled felt and oilcloth to sleep on.",
  blanket: "A thick woollen blanket against cold nights.",
  tent: "A two-person tent of waxed canvas.",
  waterskin: "Holds a day's water.",
  food: "Feeds one person for seven days on the road.",
};

// An item must be named and found by its id; a broken import may have lost either.
function withIdentity(original, position) {
  const named = typeof original.name === "string" && original.name.trim() !== "";
  const identified = (typeof original.id === "string" && original.id !== "") || Number.isFinite(original.id);
  if (named && identified) return null;
  const item = { ...original };
  if (!named) {
    const text = original.name === undefined || original.name === null ? "" : String(original.name).trim();
    item.name = text || "Unnamed item";
  }
  if (!identified) item.id = `inv_repaired_${position ?? 0}`;
  return item;
}

export function expandInventoryItem(original, position) {
  const repairedIdentity = withIdentity(original, position);
  if (repairedIdentity) {
    const { items } = expandInventoryItem(repairedIdentity, position);
    return { repaired: true, items };
  }
  const item = { ...original };
  const quantity = wholeQuantity(item.quantity);
  const key = lowerTrim(item.name);
  if (key === "bedroll, blanket & small tent") {
    return {
      repaired: true,
      items: [
        { id: item.id, name: "Bedroll", quantity, category: "Gear", notes: SPLIT_NOTES.bedroll },
        { id: `${item.id}_blanket`, name: "Blanket", quantity, category: "Gear", notes: SPLIT_NOTES.blanket },
        { id: `${item.id}_tent`, name: "Small tent", quantity, category: "Gear", notes: SPLIT_NOTES.tent },
      ],
    };
  }
  if (key === "waterskin & week's food rations") {
    return {
      repaired: true,
      items: [
        { id: item.id, name: "Waterskin", quantity, category: "Gear", notes: SPLIT_NOTES.waterskin },
        {
          id: `${item.id}_food`,
          name: "A week's worth of food rations",
          quantity,
          category: "Gear",
          notes: SPLIT_NOTES.food,
          valueInCoins: 14,
          shopD66: 66,
        },
      ],
    };
  }
  if (key === "torches") {
    return {
      repaired: true,
      items: [
        {
          ...item,
          name: "Torch",
          category: "Gear",
          quantity,
          valueInCoins: item.valueInCoins ?? 2,
          shopD66: item.shopD66 ?? 34,
        },
      ],
    };
  }
  item.quantity = quantity;
  if (!item.category) {
    item.category = inferEquipmentCategory(item.name, item.notes, isRecord(item.attackData));
  }
  return { repaired: false, items: [classifyItem(item, { magical: isMagicalItem(item) })] };
}

function mergeKey(item) {
  if (item.elixirCreatorId || item.bloodstoneCreatorId || item.soulstoneCreatorId || item.isGadget) {
    return `unique:${item.id}`;
  }
  const weaponCategory = isRecord(item.attackData) ? item.attackData.weaponCategory ?? "" : "";
  // A tea heals by its brewer's WIS and is replaced by the brewer's next batch: teas of
  // different brewers or batches are different items.
  if (item.herbalTeaCreatorId !== undefined) {
    const batch = isRecord(item.treasureData) ? item.treasureData.herbalTeaBatch ?? "" : "";
    return `tea:${item.herbalTeaCreatorId}|${item.herbalTeaWis ?? ""}|${batch}`;
  }
  return `${lowerTrim(item.name)}|${item.category || "Gear"}|${weaponCategory}`;
}

export function mergeDuplicates(inventory) {
  const kept = [];
  const byKey = new Map();
  const movedIds = new Map();
  let repaired = false;
  for (const item of inventory) {
    if (!isRecord(item)) {
      kept.push(item);
      continue;
    }
    const key = mergeKey(item);
    const index = byKey.get(key);
    if (index === undefined) {
      byKey.set(key, kept.length);
      kept.push(item);
      continue;
    }
    const first = kept[index];
    kept[index] = {
      ...first,
      quantity: wholeQuantity(first.quantity) + wholeQuantity(item.quantity),
      valueInCoins: first.valueInCoins ?? item.valueInCoins,
      shopD66: first.shopD66 ?? item.shopD66,
    };
    if (kept[index].valueInCoins === undefined) delete kept[index].valueInCoins;
    if (kept[index].shopD66 === undefined) delete kept[index].shopD66;
    if (item.id !== undefined) movedIds.set(item.id, first.id);
    repaired = true;
  }
  return { inventory: kept, movedIds, repaired };
}

const isUnarmedAttack = (attack) =>
  attack.id === UNARMED_ATTACK_ID || (typeof attack.id === "string" && attack.id.includes("unarmed"));

function attackDataFromAttack(attack) {
  const damageType = attack.damageType === "Normal" ? NORMAL_DAMAGE : attack.damageType;
  const attackData = {
    attribute: attack.attribute === "DEX" ? "DEX" : "STR",
    damageType: damageType || NORMAL_DAMAGE,
    special: attack.special ?? "",
    isMelee: attack.isMelee !== false,
    weaponCategory: attack.weaponCategory || inferWeaponCategory(attack.name, attack.special),
  };
  if (attack.versatileTwoHanded) attackData.versatileTwoHanded = true;
  return attackData;
}

function migratedItemFor(entry, category, foundAttack) {
  const item = { id: `inv_migrated_${entry.id}`, name: entry.name, quantity: 1, category };
  if (entry.effect !== undefined) {
    item.notes = entry.effect;
    item.equipEffect = entry.effect;
  }
  if (entry.defenseValue !== undefined) item.defenseValue = entry.defenseValue;
  if (entry.treasureData !== undefined) item.treasureData = entry.treasureData;
  if (entry.sourceTreasureId !== undefined) item.sourceTreasureId = entry.sourceTreasureId;
  if (foundAttack) item.attackData = attackDataFromAttack(foundAttack);
  return item;
}

function migratedAttackFor(item, entry) {
  const data = item.attackData;
  const magical = isMagicalItem(item);
  return {
    id: `att_migrated_${entry.id}`,
    name: cutAtParenthesis(item.name),
    attribute: data.attribute || "STR",
    damageType: data.damageType || (magical ? MAGICAL_DAMAGE : NORMAL_DAMAGE),
    special: data.special ?? "",
    isMelee: data.isMelee !== false,
    weaponCategory: data.weaponCategory,
    sourceInventoryItemId: item.id,
    sourceEquippedItemId: entry.id,
    sourceTreasureId: item.sourceTreasureId,
    versatileTwoHanded: Boolean(data.versatileTwoHanded),
    sourceBaseType: data.sourceBaseType || item.treasureData?.baseType || "",
  };
}

// Step 3: every equipped entry stands for an inventory item, and every equipped weapon for an attack.
export function linkEquippedItems(equippedItems, inventoryIn, attacksIn, movedIds) {
  const inventory = [...inventoryIn];
  const attacks = [...attacksIn];
  let repaired = false;
  const entries = equippedItems.map((original) => {
    if (!isRecord(original) || original.isGadget) return original;
    const entry = { ...original };
    if (movedIds.has(entry.inventoryItemId)) entry.inventoryItemId = movedIds.get(entry.inventoryItemId);

    const hasLink = entry.inventoryItemId !== undefined && entry.inventoryItemId !== null;
    let index = hasLink ? inventory.findIndex((item) => isRecord(item) && item.id === entry.inventoryItemId) : -1;
    let attackFoundByName = null;
    if (index === -1) {
      const entryName = cutAtParenthesis(entry.name).toLowerCase();
      const sameWeapon = (attack) =>
        isRecord(attack) && !isUnarmedAttack(attack) && cutAtParenthesis(attack.name).toLowerCase() === entryName;
      attackFoundByName = attacks.find(sameWeapon) ?? null;
      const category = entry.category || inferEquipmentCategory(entry.name, entry.effect, Boolean(attackFoundByName));
      index = inventory.findIndex((item) => isRecord(item) && item.name === entry.name && item.category === category);
      if (index === -1) {
        inventory.push(migratedItemFor(entry, category, attackFoundByName));
        index = inventory.length - 1;
      }
      entry.inventoryItemId = inventory[index].id;
      repaired = true;
    }

    const item = classifyItem(inventory[index], { magical: isMagicalItem(inventory[index]) });
    inventory[index] = item;
    if (item.category) entry.category = item.category;
    if (entry.treasureData === undefined && item.treasureData !== undefined) entry.treasureData = item.treasureData;
    if (entry.sourceTreasureId === undefined && item.sourceTreasureId !== undefined) {
      entry.sourceTreasureId = item.sourceTreasureId;
    }

    if (isRecord(item.attackData)) {
      const linked = (attack) => isRecord(attack);
      let attackIndex = attacks.findIndex((a) => linked(a) && a.sourceInventoryItemId === item.id);
      if (attackIndex === -1) attackIndex = attacks.findIndex((a) => linked(a) && a.sourceEquippedItemId === entry.id);
      if (attackIndex === -1 && entry.attackId) attackIndex = attacks.findIndex((a) => linked(a) && a.id === entry.attackId);
      if (attackIndex === -1 && attackFoundByName) attackIndex = attacks.indexOf(attackFoundByName);
      if (attackIndex === -1) {
        attacks.push(migratedAttackFor(item, entry));
        attackIndex = attacks.length - 1;
        repaired = true;
      } else {
        const attack = { ...attacks[attackIndex], sourceInventoryItemId: item.id, sourceEquippedItemId: entry.id };
        if (attack.sourceTreasureId === undefined && item.sourceTreasureId !== undefined) {
          attack.sourceTreasureId = item.sourceTreasureId;
        }
        if (!attack.weaponCategory && item.attackData.weaponCategory) {
          attack.weaponCategory = item.attackData.weaponCategory;
        }
        if (item.attackData.versatileTwoHanded || item.versatileTwoHanded) attack.versatileTwoHanded = true;
        attacks[attackIndex] = attack;
      }
      entry.attackId = attacks[attackIndex].id;
    }
    return entry;
  });
  return { inventory, equippedItems: entries, attacks, repaired };
}

// Step 4: old damage names and missing weapon categories.
export function repairAttacks(attacks) {
  let repaired = false;
  const result = attacks.map((attack) => {
    if (!isRecord(attack)) return attack;
    let next = attack;
    if (attack.damageType === "Normal") next = { ...next, damageType: NORMAL_DAMAGE };
    if (!attack.weaponCategory) next = { ...next, weaponCategory: inferWeaponCategory(attack.name, attack.special) };
    if (next !== attack) repaired = true;
    return next;
  });
  return { attacks: result, repaired };
}
