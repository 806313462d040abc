// Creatures of the bestiary as followers: recruiting, finding them by search and filter, and
// the follower roster the bestiary screen manages (nicknames, hit points, removal, custom
// followers, the mechling and the follower bond).
import { isRecord, listOf, focusOf } from "../core/records.js";
import { calculateEvenfallServantHp } from "./evenfallServants.js";
import { MECHLING_FOLLOWER_ID, createFollower, lower, requireCharacter, text } from "./followerRecord.js";
import { syncAutomaticFollowers } from "./automaticFollowers.js";

const EVENFALL_CATEGORIES = new Set(["Evenfall", "Devil", "Demon"]);
const SERVANT_IDS = {
  evenfall_imp: "imp",
  evenfall_hound: "hound",
  evenfall_nightmare: "nightmare",
  evenfall_succubus: "succubus",
  evenfall_voidlord: "voidlord",
};

export const BESTIARY_TEXTS = Object.freeze({
  loyalty: "Loyalty: a living or Evenfall follower will not willingly move more than 20 spaces away from you.",
  bondButton: "Follower Bond (2 Focus)",
  bondActive: "Telepathic Bond active: you share thoughts with your followers until your next long rest.",
  noFollowers: "You do not have any followers in your party yet.",
  recruited: "Recruited!",
  nicknameTitle: "Nome Personalizzato / Custom Nickname",
  nicknameLabel: "Nome del Follower / Nickname",
  nicknameHint: "Lascia vuoto per usare il nome originale. / Leave it empty to show the creature's own name.",
  nicknameRemove: "Rimuovi Nickname",
  nicknameSave: "Save Name",
  customTitle: "Add Custom Follower",
});

/** The example in the nickname field: "es. Sparky" for the mechling, "es. Azazel" for an imp. */
export function nicknamePlaceholder(follower) {
  if (follower?.id === MECHLING_FOLLOWER_ID || lower(follower?.baseName) === "mechling") return "es. Sparky";
  if (/\bimp\b/.test(lower(follower?.baseName || follower?.name))) return "es. Azazel";
  return "es. Ombra";
}

export const bondRefusedText = (character) =>
  `Insufficient Focus: 2 Focus required to activate Telepathic Bond (you have ${character.focus ?? 0} Focus).`;

/** The servant type of one of the five Evenfall rows, or null. */
export function servantTypeOfMonster(monster) {
  return Object.hasOwn(SERVANT_IDS, monster?.id) ? SERVANT_IDS[monster.id] : null;
}

/** The hit points a card shows: the table's, or for an Evenfall servant this character's. */
export function monsterHp(monster, character) {
  const type = servantTypeOfMonster(monster);
  return type && isRecord(character) ? calculateEvenfallServantHp(character, type) : monster.hp;
}

/** A creature that follows as an Evenfall follower once recruited. */
export function isEvenfallMonster(monster) {
  return Boolean(monster.isEvenfall) || EVENFALL_CATEGORIES.has(monster.category) || String(monster.id).startsWith("evenfall_");
}

/**
 * A new follower record for a bestiary creature.
 * @param {object} monster a bestiary record
 * @param {object} [character] gives the Evenfall servants their hit points
 * @param {number} [now] milliseconds for the id
 */
export function convertMonsterToFollower(monster, character, now = Date.now()) {
  if (!isRecord(monster) || !text(monster.id) || !text(monster.name)) {
    throw new TypeError("convertMonsterToFollower expects a bestiary record with an id and a name.");
  }
  const hp = monsterHp(monster, character);
  const joined = (list) => (listOf(list).length > 0 ? listOf(list).join("; ") : undefined);
  const follower = {
    id: `follower_${monster.id}_${now}`,
    name: monster.name,
    baseName: monster.name,
    type: monster.type,
    currentHp: hp,
    maxHp: hp,
    attacks: monster.attacks,
    senses: monster.senses,
    immunities: monster.immunities ? [...monster.immunities] : undefined,
    resistances: monster.resistances ? [...monster.resistances] : undefined,
    vulnerabilities: monster.vulnerabilities ? [...monster.vulnerabilities] : undefined,
    isMount: Boolean(monster.isMount),
    isFlying: Boolean(monster.isFlying),
    spacesPerMovement: monster.spacesPerMovement ?? 6,
    isEvenfall: isEvenfallMonster(monster),
    specialFeatures: joined(monster.specialFeatures),
    abilities: joined(monster.skills),
    notes: monster.description,
    source: `Bestiary: ${monster.name}`,
  };
  return Object.fromEntries(Object.entries(follower).filter(([, value]) => value !== undefined));
}

// ---- Search and filters ----------------------------------------------------------------------

export const BESTIARY_FILTERS = Object.freeze([
  { id: "all", label: "All" },
  { id: "evenfall", label: "🔮 Evenfall (Warlock)" },
  { id: "living", label: "Living" },
  { id: "non-living", label: "Non-living" },
  { id: "undead", label: "Undead" },
  { id: "mounts", label: "Mounts" },
  { id: "flying", label: "Flying" },
]);

const FILTER_TESTS = {
  all: () => true,
  // Devils and demons follow as Evenfall creatures but are not the Warlock's own servants.
  evenfall: (m) => Boolean(m.isEvenfall) || m.category === "Evenfall" || m.id.startsWith("evenfall_") || lower(m.name).includes("evenfall"),
  living: (m) => m.type === "living",
  "non-living": (m) => m.type === "non-living",
  undead: (m) => m.type === "undead",
  mounts: (m) => Boolean(m.isMount),
  flying: (m) => Boolean(m.isFlying),
};

// The searched text of a record, made once per record: a keystroke only runs `includes`.
const haystacks = new WeakMap();
function haystackOf(monster) {
  let haystack = haystacks.get(monster);
  if (haystack === undefined) {
    haystack = [monster.name, monster.description, monster.category ?? "", ...listOf(monster.specialFeatures)].join("\n").toLowerCase();
    haystacks.set(monster, haystack);
  }
  return haystack;
}

/** True when the search text occurs in the name, description, category or a trait. */
export function monsterMatchesSearch(monster, search) {
  const needle = String(search ?? "").toLowerCase();
  return needle === "" || haystackOf(monster).includes(needle);
}

/** The records that pass the search and the filter, in table order. */
export function filterBestiary(monsters, search, filterId = "all") {
  const test = FILTER_TESTS[filterId] ?? FILTER_TESTS.all;
  return monsters.filter((monster) => test(monster) && monsterMatchesSearch(monster, search));
}

export const countLine = (shown, total) => `Showing ${shown} of ${total} creatures.`;

// ---- The follower roster ---------------------------------------------------------------------

/**
 * The dismissals that recruiting or summoning a creature again takes back: its base name, the
 * given ids, and each follower id that a removal wrote just before that base name.
 */
export function withoutDismissalsOf(list, baseKey, ids = []) {
  const entries = listOf(list);
  const key = String(baseKey ?? "").toLowerCase();
  const drop = new Set(ids.map((entry) => String(entry).toLowerCase()));
  const isBase = (entry) => key !== "" && String(entry).toLowerCase() === key;
  return entries.filter((entry, index) => !isBase(entry) && !drop.has(String(entry).toLowerCase()) && !isBase(entries[index + 1]));
}

function nicknamesOf(character) {
  return isRecord(character.followerNicknames) ? character.followerNicknames : {};
}

/**
 * The character with the creature recruited: a nickname kept under its name returns, and the
 * creature is no longer counted as dismissed.
 */
export function recruitMonster(character, monster, now = Date.now()) {
  requireCharacter(character, "recruitMonster");
  let follower = convertMonsterToFollower(monster, character, now);
  const nickname = text(nicknamesOf(character)[lower(monster.name)]);
  if (nickname) follower = { ...follower, name: nickname, customName: nickname };
  const next = { ...character, followers: [...listOf(character.followers), follower] };
  if (Array.isArray(character.dismissedFollowerIds)) {
    next.dismissedFollowerIds = withoutDismissalsOf(character.dismissedFollowerIds, lower(monster.name), [monster.id]);
  }
  return next;
}

const findFollower = (character, id) => listOf(character.followers).find((f) => isRecord(f) && f.id === id);

/**
 * The character without that follower. Its id and base name are counted as dismissed (so an
 * automatic companion is not brought back), and its nickname is kept for the next recruit.
 */
export function removeFollower(character, followerId) {
  requireCharacter(character, "removeFollower");
  const follower = findFollower(character, followerId);
  if (!follower) return character;
  const baseKey = lower(follower.baseName || follower.name);
  // The base name always follows the id, even when listed already, so a later recruit of the
  // same creature can tell which ids its removals wrote.
  const id = lower(follower.id);
  const dismissed = listOf(character.dismissedFollowerIds).filter((entry) => !id || String(entry).toLowerCase() !== id);
  const added = [follower.id, baseKey].filter(Boolean);
  const nicknames = { ...nicknamesOf(character) };
  const nickname = text(follower.customName);
  for (const key of [follower.id, baseKey]) {
    if (!key) continue;
    if (nickname) nicknames[key] = nickname;
    else delete nicknames[key];
  }
  const next = {
    ...character,
    followers: listOf(character.followers).filter((f) => f !== follower),
    dismissedFollowerIds: [...dismissed, ...added],
    followerNicknames: nicknames,
  };
  if (Array.isArray(character.silverClawsPetIds)) {
    next.silverClawsPetIds = character.silverClawsPetIds.filter((id) => id !== follower.id);
  }
  return next;
}

function mapFollower(character, followerId, change) {
  let changed = false;
  const followers = listOf(character.followers).map((f) => {
    if (!isRecord(f) || f.id !== followerId) return f;
    changed = true;
    return change(f);
  });
  return changed ? { ...character, followers } : character;
}

/**
 * Hit points of one follower moved by `amount` (the "Max" button adds the maximum), kept within
 * 0 and the maximum; followers at 0 HP lose their Silver claws.
 */
export function changeFollowerHp(character, followerId, amount) {
  requireCharacter(character, "changeFollowerHp");
  if (!Number.isFinite(amount)) return character;
  const next = mapFollower(character, followerId, (f) => {
    const max = Number.isFinite(f.maxHp) ? f.maxHp : 0;
    const current = Number.isFinite(f.currentHp) ? f.currentHp : max;
    return { ...f, currentHp: Math.min(max, Math.max(0, current + amount)) };
  });
  if (next === character || !Array.isArray(next.silverClawsPetIds)) return next;
  const alive = new Set(next.followers.filter((f) => isRecord(f) && Number(f.currentHp) > 0).map((f) => f.id));
  return { ...next, silverClawsPetIds: next.silverClawsPetIds.filter((id) => alive.has(id)) };
}

/**
 * The follower's nickname set to the trimmed text (an empty text removes it), remembered under
 * its id and base name; the mechling's own record takes the name too.
 */
export function setFollowerNickname(character, followerId, nickname) {
  requireCharacter(character, "setFollowerNickname");
  const follower = findFollower(character, followerId);
  if (!follower) return character;
  const name = String(nickname ?? "").trim();
  const baseName = follower.baseName || follower.name;
  const keys = [follower.id, lower(baseName)].filter(Boolean);
  const nicknames = { ...nicknamesOf(character) };
  for (const key of keys) {
    if (name) nicknames[key] = name;
    else delete nicknames[key];
  }
  let next = mapFollower(character, followerId, (f) => {
    const renamed = { ...f, baseName, name: name || baseName };
    if (name) renamed.customName = name;
    else delete renamed.customName;
    return renamed;
  });
  next = { ...next, followerNicknames: nicknames };
  if (follower.id === MECHLING_FOLLOWER_ID && isRecord(character.mechling)) {
    next.mechling = { ...character.mechling, name: name || "Mechling" };
  }
  return next;
}

export const CUSTOM_FOLLOWER_KINDS = Object.freeze([
  { value: "living", label: "Living" },
  { value: "non-living", label: "Non-living (Construct/Object)" },
  { value: "undead", label: "Undead" },
]);

export const emptyCustomFollowerForm = () => ({ name: "", type: "living", hp: "5", attacks: "[M] 2", isMount: false, notes: "" });

/**
 * The character with a custom follower from the form; null when the name is blank (nothing to add).
 * Hit points below 1 or not a number count as 1.
 */
export function addCustomFollower(character, form, now = Date.now()) {
  requireCharacter(character, "addCustomFollower");
  const name = String(form?.name ?? "").trim();
  if (!name) return null;
  const parsed = Math.floor(Number(form.hp));
  const hp = Number.isFinite(parsed) && parsed >= 1 ? parsed : 1;
  const type = CUSTOM_FOLLOWER_KINDS.some((kind) => kind.value === form.type) ? form.type : "living";
  const notes = String(form.notes ?? "").trim();
  const follower = createFollower({
    id: `custom_follower_${now}`,
    name,
    baseName: name,
    type,
    currentHp: hp,
    maxHp: hp,
    attacks: String(form.attacks ?? "").trim() || "[M] 2",
    isMount: Boolean(form.isMount),
    ...(notes ? { notes } : {}),
  });
  return { ...character, followers: [...listOf(character.followers), follower] };
}

/** "Recruit Mechling" is offered to a Tinker whose mechling is not among the followers. */
export function canRecruitMechling(character) {
  const tinker = Number(character?.classLevels?.Tinker) > 0;
  return tinker && !listOf(character.followers).some((f) => isRecord(f) && (f.id === MECHLING_FOLLOWER_ID || f.baseName === "Mechling"));
}

/** The mechling brought back: no longer dismissed, then re-added by the follower sync. */
export function recruitMechling(character) {
  requireCharacter(character, "recruitMechling");
  const dismissed = listOf(character.dismissedFollowerIds).filter((entry) => !lower(String(entry)).includes("mechling"));
  return syncAutomaticFollowers({ ...character, dismissedFollowerIds: dismissed });
}

/**
 * The follower bond: 2 Focus for a telepathic bond until the next long rest.
 * @returns {{character: object|null, message: string, seconds: number}} character null when refused
 */
export function useFollowerBond(character) {
  requireCharacter(character, "useFollowerBond");
  const focus = focusOf(character);
  if (focus < 2) return { character: null, message: bondRefusedText(character), seconds: 4 };
  return { character: { ...character, focus: focus - 2 }, message: BESTIARY_TEXTS.bondActive, seconds: 6 };
}
