import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { isCharacterWarlock } from "../../../../web/src/rules/followers/followerRecord.js";
import { syncAutomaticFollowers } from "../../../../web/src/rules/followers/automaticFollowers.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

function character(extra = {}) {
  return makeCharacter({
    id: "char_1_abcd",
    totalLevel: 5,
    classLevels: classLevels({ Warlock: 5 }),
    evenfallRosterMigrated: true,
    ...extra,
  });
}

const hound = (currentHp, maxHp = 9) => ({
  id: "evenfall_servant_hound",
  name: "Evenfall Hound",
  baseName: "Evenfall Hound",
  type: "living",
  currentHp,
  maxHp,
  attacks: "[M] 3",
  senses: "Darkvision, Magesight",
  isMount: false,
  isFlying: false,
  spacesPerMovement: 6,
  abilities: "2/summon: Disenchant (TN 4) [Wizard's skill]",
  isEvenfall: true,
  source: "Warlock · Summon Evenfall Hound",
});

describe("Evenfall servants", () => {
  test("maximum HP follows the level; a full servant stays full, a hurt one keeps its HP", () => {
    for (const [current, expected] of [[9, 10], [3, 3], [undefined, 10]]) {
      const next = syncAutomaticFollowers(character({ totalLevel: 6, followers: [hound(current)] }));
      assert.deepEqual([next.followers[0].currentHp, next.followers[0].maxHp], [expected, 10], `from ${current}`);
    }
    const lowered = syncAutomaticFollowers(character({ totalLevel: 2, followers: [hound(8)] }));
    assert.deepEqual([lowered.followers[0].currentHp, lowered.followers[0].maxHp], [6, 6]);
  });

  test("a servant already up to date is left alone, so the record comes back as it was", () => {
    const before = character({ followers: [hound(4)] });
    assert.equal(syncAutomaticFollowers(before), before);
  });

  test("Battle surgery is applied and taken away again", () => {
    const grafted = syncAutomaticFollowers(character({ followers: [hound(9)], battleSurgeryUpgrades: ["chitin_plates", "second_heart"] }));
    const servant = grafted.followers[0];
    assert.deepEqual([servant.defense, servant.maxHp, servant.currentHp], [2, 12, 12]);
    assert.match(servant.specialFeatures, /Battle surgery: Chitin plates, Second heart/);
    const plain = syncAutomaticFollowers({ ...grafted, battleSurgeryUpgrades: [] }).followers[0];
    assert.deepEqual([plain.defense, plain.specialFeatures, plain.maxHp, plain.currentHp], [undefined, undefined, 9, 9]);
    assert.equal("defense" in plain, false);
  });

  test("the servant type is read from the id or base name; other Evenfall creatures keep their statistics", () => {
    const imp = { id: "follower_evenfall_imp_17", name: "Azazel", baseName: "Evenfall Imp", customName: "Azazel", currentHp: 1, maxHp: 1, isEvenfall: true };
    const balor = { id: "follower_demon_balor_18", name: "Demon, Balor", baseName: "Demon, Balor", currentHp: 40, maxHp: 40, attacks: "[M] 5/5 (Fire)", isEvenfall: true };
    const next = syncAutomaticFollowers(character({ followers: [imp, balor] }));
    assert.deepEqual([next.followers[0].maxHp, next.followers[0].attacks, next.followers[0].name], [5, "[M] 2, [R] 2 (Fire)", "Azazel"]);
    assert.equal(next.followers[1], balor);
  });

  test("only the five Evenfall servants and a Warlock's summons take servant statistics", () => {
    const recruit = (id, baseName, extra = {}) => ({ id, name: baseName, baseName, type: "living", currentHp: 8, maxHp: 8, attacks: "[M] 4 (Chaos)",
      isFlying: true, spacesPerMovement: 8, isEvenfall: true, source: `Bestiary: ${baseName}`, ...extra });
    const fighter = { classLevels: classLevels({ Fighter: 5 }) };
    const cases = [
      ["a bestiary succubus for a Fighter", fighter, recruit("follower_demon_succubus_17", "Demon, Succubus"), null],
      ["a bestiary imp devil for a Warlock", {}, recruit("follower_devil_imp_18", "Devil, Imp"), null],
      ["the bestiary's Evenfall Succubus", fighter, recruit("follower_evenfall_succubus_19", "Evenfall Succubus"), [7, "[M] 3"]],
      ["a hound summoned from the sheet", {}, recruit("follower_1700000000000_x1y", "Evenfall Hound", { source: "Warlock · Summon Evenfall Hound" }), [9, "[M] 3"]],
      ["a servant under its fixed id", {}, recruit("evenfall_servant_imp", "Imp", { source: "" }), [5, "[M] 2, [R] 2 (Fire)"]],
    ];
    for (const [name, extra, follower, servant] of cases) {
      const next = syncAutomaticFollowers(character({ ...extra, followers: [follower] })).followers[0];
      if (servant) assert.deepEqual([next.maxHp, next.attacks, next.isFlying], [...servant, false], name);
      else assert.equal(next, follower, name);
    }
  });

  test("retired servants are removed", () => {
    const retired = [
      { id: "a", name: "Evenfall Dweller", baseName: "Evenfall Dweller" },
      { id: "b", name: "Shade", baseName: "Evenfall Shadow Stalker" },
      { id: "summon_evenfall_dweller", name: "Dweller" },
      { id: "follower_evenfall_shadow_3", name: "Shadow" },
    ];
    const keep = { id: "custom_follower_1", name: "Mule", baseName: "Mule" };
    const next = syncAutomaticFollowers(character({ followers: [...retired, keep] }));
    assert.deepEqual(next.followers, [keep]);
  });
});

describe("the one-time roster migration", () => {
  const servant = (type, extra = {}) => ({
    ...hound(9),
    id: `evenfall_servant_${type}`,
    baseName: `Evenfall ${type[0].toUpperCase()}${type.slice(1)}`,
    ...extra,
  });

  test("keeps only servants that are really in play, then marks the record", () => {
    const before = character({
      evenfallRosterMigrated: undefined,
      totalLevel: 5,
      skills: [{ id: "s1", name: "Summon Evenfall Succubus", exhausted: true }, { id: "s2", name: "Summon Evenfall Imp", exhausted: false }],
      followerNicknames: { "evenfall nightmare": "Ash" },
      followers: [
        servant("imp"),
        servant("hound", { evenfallExplicit: true }),
        servant("voidlord", { manuallyActivated: true }),
        servant("nightmare"),
        servant("succubus"),
        servant("imp", { id: "evenfall_servant_imp_2", currentHp: 2, maxHp: 5 }),
        { id: "custom_follower_1", name: "Mule", baseName: "Mule" },
      ],
    });
    const next = syncAutomaticFollowers(before);
    assert.deepEqual(next.followers.map((f) => f.id), [
      "evenfall_servant_hound",
      "evenfall_servant_voidlord",
      "evenfall_servant_nightmare",
      "evenfall_servant_succubus",
      "evenfall_servant_imp_2",
      "custom_follower_1",
    ]);
    assert.equal(next.evenfallRosterMigrated, true);
    assert.equal(next.followers[2].name, "Ash");
  });

  test("runs only once", () => {
    const migrated = character({ followers: [servant("imp", { currentHp: 5, maxHp: 5 })] });
    assert.equal(syncAutomaticFollowers(migrated).followers.length, 1);
  });
});

describe("Create-undead minions", () => {
  test("are rebuilt from their kind, keeping nickname and a living spark of HP", () => {
    const minion = (baseName, currentHp, maxHp, extra = {}) => ({
      id: `follower_${baseName}`, name: baseName, baseName, source: "Wizard · Create undead", currentHp, maxHp, defense: 3, specialFeatures: "Old", ...extra,
    });
    const cases = [
      [minion("Skeleton minion", 2, 3), { baseName: "Skeleton", name: "Skeleton", currentHp: 2, maxHp: 4, attacks: "[M] 2, [R] 2" }],
      [minion("zombie", 5, 5, { customName: "Grub" }), { baseName: "Zombie", name: "Grub", currentHp: 6, maxHp: 6, attacks: "[M] 3" }],
      [minion("Zombie minion", 0, 6), { baseName: "Zombie", name: "Zombie", currentHp: 1, maxHp: 6, attacks: "[M] 3" }],
    ];
    for (const [before, expected] of cases) {
      const after = syncAutomaticFollowers(character({ followers: [before] })).followers[0];
      assert.deepEqual(
        { baseName: after.baseName, name: after.name, currentHp: after.currentHp, maxHp: after.maxHp, attacks: after.attacks },
        expected,
        before.baseName,
      );
      assert.deepEqual([after.type, after.senses, after.spacesPerMovement, after.source], ["undead", "Darkvision", 6, "Wizard · Create undead"]);
      assert.equal("defense" in after || "specialFeatures" in after, false);
    }
  });

  test("a bestiary skeleton is not a minion", () => {
    const skeleton = { id: "follower_skeleton_1", name: "Skeleton", baseName: "Skeleton", source: "Bestiary: Skeleton", currentHp: 4, maxHp: 4, defense: 1 };
    assert.equal(syncAutomaticFollowers(character({ followers: [skeleton] })).followers[0], skeleton);
  });
});

describe("the wolf companion", () => {
  const ranger = (extra = {}) => character({ classLevels: classLevels({ Fighter: 2, Rogue: 2 }), totalLevel: 4, specialization: "Ranger", ...extra });

  test("joins a character with the animal follower rule", () => {
    const viaSkill = character({ classLevels: classLevels({ Fighter: 1 }), skills: [{ id: "s", name: "Wild bond", description: "You gain an animal follower." }] });
    for (const before of [ranger(), viaSkill]) {
      const wolves = syncAutomaticFollowers(before).followers;
      assert.deepEqual(wolves, [{
        baseName: "Wolf Companion",
        attacks: "[M] 3 [STR or Prone]",
        isMount: false,
        isFlying: false,
        spacesPerMovement: 8,
        isEvenfall: false,
        id: "hunter_wolf_companion",
        name: "Wolf Companion",
        type: "living",
        maxHp: 5,
        source: "Ranger Specialization · Animal follower",
        currentHp: 5,
      }]);
    }
  });

  test("does not join when dismissed, when a wolf already follows or without the rule", () => {
    const cases = [
      ranger({ dismissedFollowerIds: ["Wolf Companion"] }),
      ranger({ dismissedFollowerIds: ["HUNTER_WOLF_COMPANION"] }),
      ranger({ followers: [{ id: "follower_giant_wolf_1", name: "Giant wolf", baseName: "Giant wolf", currentHp: 9, maxHp: 9 }] }),
      character({ skills: [{ id: "s", name: "Wolf form", description: "Turn into a wolf." }] }),
    ];
    for (const before of cases) {
      assert.equal(syncAutomaticFollowers(before).followers.filter((f) => f.id === "hunter_wolf_companion").length, 0);
    }
  });

  test("an existing wolf is brought back to its statistics", () => {
    const old = { id: "hunter_wolf_companion", name: "Fang", baseName: "Wolf Companion", customName: "Fang", currentHp: 7, maxHp: 9, senses: "Scent", specialFeatures: "Old", attacks: "[M] 2", spacesPerMovement: 6 };
    const wolf = syncAutomaticFollowers(ranger({ followers: [old] })).followers[0];
    assert.deepEqual(
      [wolf.name, wolf.currentHp, wolf.maxHp, wolf.attacks, wolf.spacesPerMovement, wolf.source, "senses" in wolf, "specialFeatures" in wolf],
      ["Fang", 5, 5, "[M] 3 [STR or Prone]", 8, "Ranger Specialization · Animal follower", false, false],
    );
  });
});

describe("nicknames and the unchanged record", () => {
  test("a follower without a nickname takes the one stored under its id or lower-case base name", () => {
    const before = character({
      followerNicknames: { follower_a: "Biter", "giant rat": "Squeak", follower_c: "" },
      followers: [
        { id: "follower_a", name: "Wolf", baseName: "Wolf" },
        { id: "follower_b", name: "Giant rat", baseName: "Giant rat" },
        { id: "follower_c", name: "Boar", baseName: "Boar" },
        { id: "follower_d", name: "Mr Hoot", baseName: "Owlbear", customName: "Mr Hoot" },
      ],
    });
    const names = syncAutomaticFollowers(before).followers.map((f) => [f.name, f.customName]);
    assert.deepEqual(names, [["Biter", "Biter"], ["Squeak", "Squeak"], ["Boar", undefined], ["Mr Hoot", "Mr Hoot"]]);
  });

  test("a second sync changes nothing and returns the very same record", () => {
    const records = [
      character({ evenfallRosterMigrated: undefined, followers: [hound(9)], skills: [{ id: "s", name: "Summon Evenfall Hound", exhausted: true }] }),
      character({ classLevels: classLevels({ Tinker: 2 }), skills: [{ id: "s", name: "Mechling Companion" }], mechling: { name: "Sparky", upgrades: ["Ranged attack", "Mount"], currentHp: 9 } }),
      character({ specialization: "Ranger", followerNicknames: { hunter_wolf_companion: "Fang" } }),
      { id: "bare" },
    ];
    for (const before of records) {
      const once = syncAutomaticFollowers(before);
      assert.equal(syncAutomaticFollowers(once), once);
    }
  });

  test("a record that is not an object is refused", () => {
    assert.throws(() => syncAutomaticFollowers(null), /expects a character record/);
  });

  test("who counts as a Warlock", () => {
    assert.equal(isCharacterWarlock(character()), true);
    assert.equal(isCharacterWarlock({ classLevels: classLevels({}), skills: [{ name: "Pact", description: "A whisper from the EVENFALL." }] }), true);
    assert.equal(isCharacterWarlock({ classLevels: classLevels({ Fighter: 1 }), skills: [{ name: "Assault" }] }), false);
  });
});
