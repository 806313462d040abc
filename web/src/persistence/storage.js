// The only reader and writer of the character roster, the active character id and the treasure
// vault. Local storage is the working store; every write is mirrored, in call order, to the
// host's portable save file beside the executable.
import { VAELMOOR_CLASSES } from "../data/classes.js";
import { VAELMOOR_SPECIALIZATIONS } from "../data/specializations.js";
import { findGadgetFunction, findGadgetFunctionByName } from "../data/gadgetFunctions.js";
import {
  NORMAL_DAMAGE,
  MAGICAL_DAMAGE,
  UNARMED_ATTACK_ID,
  findStandardItem,
} from "../data/equipment.js";
import {
  classifyItem,
  inferEquipmentCategory,
  inferWeaponCategory,
  isMagicalItem,
} from "../rules/items/itemClassification.js";
import { randomBase36 } from "../rules/core/dice.js";
import { isRecord } from "../rules/core/records.js";
import { tell } from "../rules/core/ask.js";
import { createDefaultCharacter } from "../rules/character/defaultCharacter.js";

export { createDefaultCharacter };

export const CHARACTERS_KEY = "vaelmoor_characters_v1";
export const ACTIVE_CHARACTER_KEY = "vaelmoor_active_char_id";
export const TREASURE_VAULT_KEY = "vaelmoor_treasure_vault_v1";
export const UNREADABLE_CHARACTERS_PREFIX = "vaelmoor_characters_v1_unreadable_";

const SAVE_FILE_NAME = "Vaelmoor App Save.json";

// ---------------------------------------------------------------------------------------------
// Page environment. Read at call time, so the module runs unchanged in the page and in tests.

const pageWindow = () => globalThis.window;
const localStore = () => globalThis.localStorage;
const appSaveMirror = () => {
  const mirror = pageWindow()?.__VAELMOOR_APP_SAVE__;
  return mirror !== null && typeof mirror === "object" ? mirror : null;
};

const asList = (value) => (Array.isArray(value) ? value : []);

function readStoredList(key) {
  try {
    const parsed = JSON.parse(localStore().getItem(key) ?? "[]");
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

// ---------------------------------------------------------------------------------------------
// The portable save file: one promise queue per page, each POST of the full save starting only
// after the previous one settled.

let fileQueue = Promise.resolve();

function syncSaveFile(characters, treasureVault) {
  let body;
  try {
    body = JSON.stringify({
      version: 2,
      characters: characters ?? readStoredList(CHARACTERS_KEY),
      treasureVault: treasureVault ?? readStoredList(TREASURE_VAULT_KEY),
      activeCharacterId: getActiveCharacterId(),
      savedAt: new Date().toISOString(),
    });
  } catch (error) {
    console.error("Could not prepare file save", error);
    return;
  }
  fileQueue = fileQueue
    .then(() =>
      globalThis.fetch("/__app_save", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body,
      }),
    )
    .then(
      () => undefined,
      (error) => console.warn(`Could not update ${SAVE_FILE_NAME}`, error),
    );
}

// Settles once every file write requested so far has settled.
export function whenSaveFileSettled() {
  return Promise.all([fileQueue, pendingKeeps]).then(() => undefined);
}

// ---------------------------------------------------------------------------------------------
// Unreadable character text is kept (in local storage and as a file in the saves folder) before
// anything can overwrite it, and the player is told once.

const keptUnreadableTexts = new Set();
let pendingKeeps = Promise.resolve();

function alreadyKeptInStorage(text) {
  const store = localStore();
  for (let i = 0; i < store.length; i += 1) {
    const key = store.key(i);
    if (key?.startsWith(UNREADABLE_CHARACTERS_PREFIX) && store.getItem(key) === text) return true;
  }
  return false;
}

function unreadableNotice(storageKey, fileName) {
  const places = [];
  if (fileName) places.push(`the file saves/${fileName}`);
  if (storageKey) places.push(`this browser's storage under "${storageKey}"`);
  const kept = places.length
    ? `The unreadable data was kept in ${places.join(" and in ")}.`
    : "It could not be copied to the saves folder or kept in this browser's storage.";
  return `Your saved characters could not be read, so a default character was loaded instead. ${kept}`;
}

async function exportUnreadableText(text, stamp) {
  const response = await globalThis.fetch("/__export", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({
      kind: "character",
      characterName: `Unreadable characters ${stamp}`,
      totalLevel: 0,
      content: JSON.stringify({ unreadableCharacters: text, keptAt: new Date(stamp).toISOString() }, null, 2),
    }),
  });
  const reply = await response.json();
  if (!response.ok || reply?.ok !== true) throw new Error(reply?.error || "Could not save the export.");
  return reply.fileName;
}

function keepUnreadableCharacters(text) {
  if (keptUnreadableTexts.has(text)) return;
  keptUnreadableTexts.add(text);
  try {
    if (alreadyKeptInStorage(text)) return;
  } catch {
    // Storage that cannot be listed: keep another copy below.
  }
  const stamp = Date.now();
  let storageKey = `${UNREADABLE_CHARACTERS_PREFIX}${stamp}`;
  try {
    localStore().setItem(storageKey, text);
  } catch (error) {
    console.error("Could not keep the unreadable characters in localStorage", error);
    storageKey = null;
  }
  const noticeFor = (fileName) => tell(unreadableNotice(storageKey, fileName));
  const exported = Promise.resolve()
    .then(() => exportUnreadableText(text, stamp))
    .then(noticeFor, (error) => {
      console.warn("Could not copy the unreadable characters to the saves folder", error);
      noticeFor(null);
    });
  pendingKeeps = Promise.all([pendingKeeps, exported]);
}

// ---------------------------------------------------------------------------------------------
// Roster, active id, vault.

export function saveCharacters(list) {
  try {
    localStore().setItem(CHARACTERS_KEY, JSON.stringify(list));
  } catch (error) {
    console.error("Failed to save characters to localStorage", error);
    return;
  }
  const mirror = appSaveMirror();
  if (mirror) mirror.characters = list;
  syncSaveFile(list);
}

function defaultRoster() {
  return [normalizeCharacterEquipment(createDefaultCharacter())];
}

export function loadCharacters() {
  const mirror = appSaveMirror();
  if (mirror && Array.isArray(mirror.characters) && mirror.characters.length > 0) {
    const characters = mirror.characters.map(normalizeCharacterEquipment);
    try {
      localStore().setItem(CHARACTERS_KEY, JSON.stringify(characters));
      if (mirror.activeCharacterId) localStore().setItem(ACTIVE_CHARACTER_KEY, String(mirror.activeCharacterId));
    } catch (error) {
      console.error("Failed to save characters to localStorage", error);
    }
    return characters;
  }
  try {
    const text = localStore().getItem(CHARACTERS_KEY);
    if (text === null || text === undefined) {
      const roster = defaultRoster();
      saveCharacters(roster);
      return roster;
    }
    let parsed;
    try {
      parsed = JSON.parse(text);
    } catch {
      keepUnreadableCharacters(text);
      return defaultRoster();
    }
    if (Array.isArray(parsed) && parsed.length > 0) {
      const characters = parsed.map(normalizeCharacterEquipment);
      saveCharacters(characters);
      return characters;
    }
    // Valid JSON of the wrong shape may still hold someone's data: keep it before the default
    // character takes its place.
    if (isRecord(parsed)) keepUnreadableCharacters(text);
    const roster = defaultRoster();
    saveCharacters(roster);
    return roster;
  } catch {
    return defaultRoster();
  }
}

export function getActiveCharacterId() {
  try {
    return localStore().getItem(ACTIVE_CHARACTER_KEY) ?? null;
  } catch {
    return null;
  }
}

export function setActiveCharacterId(id) {
  try {
    if (id === null || id === undefined || id === "") localStore().removeItem(ACTIVE_CHARACTER_KEY);
    else localStore().setItem(ACTIVE_CHARACTER_KEY, String(id));
  } catch (error) {
    console.error("Failed to save the active character to localStorage", error);
    return;
  }
  // Keeps a later load in this page from restoring the id the file held at boot.
  const mirror = appSaveMirror();
  if (mirror) mirror.activeCharacterId = id ?? null;
  syncSaveFile();
}

export function exportCharactersJson(character) {
  return JSON.stringify(character ?? loadCharacters()[0], null, 2);
}

export function importCharactersJson(text) {
  try {
    const parsed = JSON.parse(text);
    const incoming = Array.isArray(parsed) ? parsed : [parsed];
    if (incoming.length === 0) return false;
    if (incoming.some((entry) => !isRecord(entry) || !entry.name || !entry.attributes)) return false;
    const now = Date.now();
    const imported = incoming.map((entry, index) =>
      normalizeCharacterEquipment({ ...entry, id: `char_${now}_${index}_${randomBase36(6)}`, updatedAt: now }),
    );
    saveCharacters([...imported, ...loadCharacters()]);
    setActiveCharacterId(imported[0].id);
    return true;
  } catch {
    return false;
  }
}

export function loadTreasureVault() {
  const mirror = appSaveMirror();
  if (mirror && Array.isArray(mirror.treasureVault)) {
    try {
      localStore().setItem(TREASURE_VAULT_KEY, JSON.stringify(mirror.treasureVault));
    } catch (error) {
      console.error("Failed to save Vault to localStorage", error);
    }
    return mirror.treasureVault;
  }
  return readStoredList(TREASURE_VAULT_KEY);
}

export function saveTreasureVault(list) {
  const vault = Array.isArray(list) ? list : [];
  try {
    localStore().setItem(TREASURE_VAULT_KEY, JSON.stringify(vault));
  } catch (error) {
    console.error("Failed to save Vault to localStorage", error);
    return;
  }
  const mirror = appSaveMirror();
  if (mirror) mirror.treasureVault = vault;
  syncSaveFile(undefined, vault);
}

// ---------------------------------------------------------------------------------------------
// Normalisation: repairs of older records. Each step works on copies and reports whether it made
// a repair; without any repair the record passed in is returned untouched.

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

function expandInventoryItem(original) {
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
  return `${lowerTrim(item.name)}|${item.category || "Gear"}|${weaponCategory}`;
}

function mergeDuplicates(inventory) {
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
function linkEquippedItems(equippedItems, inventoryIn, attacksIn, movedIds) {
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
function repairAttacks(attacks) {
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

// Step 5: gadget items whose gadget is gone.
function dropLostGadgetItems(inventory, equippedItems, gadgets) {
  const gadgetIds = new Set(gadgets.filter(isRecord).map((gadget) => gadget.id));
  const lost = (item) => isRecord(item) && item.isGadget && !gadgetIds.has(item.gadgetId);
  const keptInventory = inventory.filter((item) => !lost(item));
  const keptEquipped = equippedItems.filter((entry) => !lost(entry));
  return {
    inventory: keptInventory,
    equippedItems: keptEquipped,
    repaired: keptInventory.length !== inventory.length || keptEquipped.length !== equippedItems.length,
  };
}

function resolveGadgetFunctions(gadget) {
  const ids = asList(gadget.functionIds);
  const found =
    ids.length > 0
      ? ids.map((id) => findGadgetFunction(id))
      : asList(gadget.functions).map((name) => findGadgetFunctionByName(name));
  return found.filter(Boolean);
}

function activeMode(gadget, fn) {
  const modes = asList(fn.modes);
  const index = isRecord(gadget.functionModes) ? Number(gadget.functionModes[fn.id] ?? 0) : 0;
  return isRecord(modes[index]) ? modes[index] : null;
}

// The inventory item and equipped entry a gadget should have: { item, entry, equippable, worn }.
function gadgetWanted(gadget, existingItem, existingEntry) {
  const functions = resolveGadgetFunctions(gadget);
  const modes = functions.map((fn) => activeMode(gadget, fn));
  const equippable =
    typeof gadget.equippable === "boolean"
      ? gadget.equippable
      : functions.some((fn, i) => fn.equippable === true || modes[i]?.equippable === true);
  const defenseValue = Number.isFinite(gadget.defenseValue)
    ? gadget.defenseValue
    : Math.max(0, ...functions.map((fn, i) => Number(modes[i]?.defenseValue ?? fn.defenseValue ?? 0) || 0));
  const effects = [gadget.equipEffect, ...functions.map((fn, i) => modes[i]?.equipEffect || fn.equipEffect)];
  const equipEffect = [...new Set(effects.filter((text) => typeof text === "string" && text.trim() !== ""))].join("; ");

  const item = {
    id: existingItem?.id ?? `inv_gadget_${gadget.id}`,
    name: gadget.name,
    quantity: 1,
    notes: `Tinker gadget. Functions: ${functions.map((fn) => fn.name).join(", ")}`,
    category: equippable ? "Gadget" : "Gear",
    equipEffect: equipEffect || undefined,
    defenseValue: defenseValue || undefined,
    isCustom: true,
    isGadget: true,
    gadgetId: gadget.id,
    equippable,
  };
  const entry = {
    id: existingEntry?.id ?? `eq_gadget_${gadget.id}`,
    name: gadget.name,
    effect: equipEffect || "Tinker gadget",
    defenseValue: defenseValue || undefined,
    category: "Gadget",
    inventoryItemId: item.id,
    isGadget: true,
    gadgetId: gadget.id,
  };
  return { item, entry, equippable, worn: gadget.isWorn !== false };
}

// Lays the wanted members over the existing record; members wanted as undefined are removed.
function mergeWanted(existing, wanted) {
  const differs = Object.keys(wanted).some((key) => existing?.[key] !== wanted[key]);
  if (existing && !differs) return { record: existing, repaired: false };
  const record = { ...existing, ...wanted };
  for (const key of Object.keys(wanted)) if (wanted[key] === undefined) delete record[key];
  return { record, repaired: true };
}

// Step 6: each gadget is an inventory item, and an equipped entry while it is worn.
function syncGadgetItems(inventoryIn, equippedIn, gadgets) {
  const inventory = [...inventoryIn];
  let equippedItems = [...equippedIn];
  let repaired = false;
  for (const gadget of gadgets) {
    if (!isRecord(gadget)) continue;
    const ownsGadget = (record) => isRecord(record) && record.isGadget && record.gadgetId === gadget.id;
    const itemIndex = inventory.findIndex(ownsGadget);
    const entryIndex = equippedItems.findIndex(ownsGadget);
    const wanted = gadgetWanted(gadget, inventory[itemIndex], equippedItems[entryIndex]);

    const itemMerge = mergeWanted(inventory[itemIndex], wanted.item);
    if (itemMerge.repaired) {
      repaired = true;
      if (itemIndex === -1) inventory.push(itemMerge.record);
      else inventory[itemIndex] = itemMerge.record;
    }

    if (wanted.equippable && wanted.worn) {
      const entryMerge = mergeWanted(equippedItems[entryIndex], wanted.entry);
      if (entryMerge.repaired) {
        repaired = true;
        if (entryIndex === -1) equippedItems.push(entryMerge.record);
        else equippedItems[entryIndex] = entryMerge.record;
      }
    } else if (entryIndex !== -1) {
      equippedItems = equippedItems.filter((_, i) => i !== entryIndex);
      repaired = true;
    }
  }
  return { inventory, equippedItems, repaired };
}

const SPECIALIZATION_ABILITY_SOURCES = {
  "Army of one": "Phantom",
  "Divine grace": "Paladin",
  "Alchemical receptiveness": "Eldritch",
};

function specializationAbility(specializationName, abilityName) {
  const specialization = VAELMOOR_SPECIALIZATIONS.find((entry) => entry.name === specializationName);
  return asList(specialization?.abilities).find((ability) => ability?.name === abilityName);
}

function classTemplate(className, skillName) {
  const classRecord = VAELMOOR_CLASSES.find((entry) => entry.name === className);
  return asList(classRecord?.skills).find((template) => template.name === skillName);
}

const sameTags = (a, b) =>
  Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((tag, i) => tag === b[i]);

// Step 7: descriptions, tags and Focus costs follow the current class and specialization tables.
function refreshSkills(skills, character) {
  let repaired = false;
  const result = skills.map((original) => {
    if (!isRecord(original)) return original;
    let skill = original;
    const source = SPECIALIZATION_ABILITY_SOURCES[skill.name];
    const appliesHere =
      source &&
      (skill.name !== "Alchemical receptiveness" ||
        skill.origin === "Specialization" ||
        character.specialization === "Eldritch");
    if (appliesHere) {
      const ability = specializationAbility(source, skill.name);
      if (ability && typeof ability.description === "string" && skill.description !== ability.description) {
        skill = { ...skill, description: ability.description };
      }
    }
    const followsClassTable =
      skill.origin === "Class" ||
      (skill.origin === "Race" && Boolean(skill.className) && skill.name !== "Elemental bolt");
    const template = followsClassTable ? classTemplate(skill.className, skill.name) : undefined;
    if (template) {
      const stale =
        skill.description !== template.description ||
        !sameTags(skill.typeTags, template.typeTags) ||
        skill.focusCost !== template.focusCost;
      if (stale) {
        skill = { ...skill, description: template.description, typeTags: [...template.typeTags] };
        if (template.focusCost === undefined) delete skill.focusCost;
        else skill.focusCost = template.focusCost;
      }
    }
    if (skill !== original) repaired = true;
    return skill;
  });
  return { skills: result, repaired };
}

export const RECHARGE_DESCRIPTION =
  "Jolt a spent gadget back to life with a burst of stored power and a well-placed whack: one " +
  "exhausted gadget function of your choice is ready to use again. Recharge is then exhausted until you rest.";

// Step 8: Tinkers with mad-genius functions always know how to recharge them.
function addMissingRecharge(skills) {
  const names = new Set(skills.filter(isRecord).map((skill) => skill.name));
  if (!names.has("Mad-genius Functions") || names.has("Recharge")) return { skills, repaired: false };
  const template = classTemplate("Tinker", "Recharge");
  const recharge = {
    id: "tinker_recharge",
    name: "Recharge",
    className: "Tinker",
    description: template?.description ?? RECHARGE_DESCRIPTION,
    typeTags: template ? [...template.typeTags] : ["Rest"],
    origin: "Class",
    exhausted: false,
  };
  if (template?.focusCost !== undefined) recharge.focusCost = template.focusCost;
  return { skills: [...skills, recharge], repaired: true };
}

function normalizeRecord(character) {
  let repaired = false;
  const note = (step) => {
    if (step.repaired) repaired = true;
    return step;
  };

  let inventory = [];
  for (const item of asList(character.inventory)) {
    if (!isRecord(item)) {
      inventory.push(item);
      continue;
    }
    inventory.push(...note(expandInventoryItem(item)).items);
  }
  const merged = note(mergeDuplicates(inventory));
  const linked = note(
    linkEquippedItems(asList(character.equippedItems), merged.inventory, asList(character.attacks), merged.movedIds),
  );
  const { attacks } = note(repairAttacks(linked.attacks));
  const gadgets = asList(character.gadgets);
  const withoutLost = note(dropLostGadgetItems(linked.inventory, linked.equippedItems, gadgets));
  const withGadgets = note(syncGadgetItems(withoutLost.inventory, withoutLost.equippedItems, gadgets));
  const refreshed = note(refreshSkills(asList(character.skills), character));
  const { skills } = note(addMissingRecharge(refreshed.skills));

  if (!repaired) return character;
  return {
    ...character,
    inventory: withGadgets.inventory,
    equippedItems: withGadgets.equippedItems,
    attacks,
    skills,
  };
}

// Repairs an older character record to the current shape. A record that needs no repair, or one
// that cannot be repaired, is returned as the very same object.
export function normalizeCharacterEquipment(character) {
  if (!isRecord(character)) return character;
  try {
    return normalizeRecord(character);
  } catch (error) {
    console.warn("Could not repair a stored character; it is kept as it is", error);
    return character;
  }
}
