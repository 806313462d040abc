import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { getFollowerAndSummonableStatBlocks } from "../../../../web/src/rules/followers/statBlocks.js";
import { necromancySilverAttacks } from "../../../../web/src/rules/followers/necromancy.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

const skill = (name, extra = {}) => ({ id: name.toLowerCase().replace(/\W+/g, "_"), name, exhausted: false, ...extra });

function character(extra = {}) {
  return makeCharacter({ id: "char_1_abcd", totalLevel: 4, classLevels: classLevels({ Warlock: 4 }), ...extra });
}

const blocksOf = (c) => getFollowerAndSummonableStatBlocks(c);
const byId = (blocks, id) => blocks.find((block) => block.id === id);

describe("follower stat blocks", () => {
  test("a follower's block shows nickname and base name, its conditions, movement and defaults", () => {
    const [block] = blocksOf(character({
      followers: [{
        id: "follower_giant_bat_1", name: "Flit", baseName: "Giant bat", customName: "Flit", type: "living",
        currentHp: 2, maxHp: 4, isFlying: true, spacesPerMovement: 10, specialFeatures: "Echolocation", activeConditions: ["Frightened", "Shocked"],
      }],
    }));
    assert.deepEqual(block, {
      id: "follower_giant_bat_1",
      name: "Flit (Giant bat)",
      baseName: "Giant bat",
      customName: "Flit",
      source: "Active Recruited Follower",
      isCurrentlyRecruited: true,
      creatureType: "Living",
      currentHp: 2,
      maxHp: 4,
      defense: null,
      attacks: "[M] 2 (Normal)",
      movement: "10 spaces (Flying)",
      senses: null,
      immunities: [],
      resistances: [],
      vulnerabilities: [],
      specialFeatures: "Echolocation; Conditions: Frightened, Shocked",
      abilities: null,
      isMount: false,
      isFlying: true,
    });
  });

  test("Silver claws turn the melee attacks of active listed Evenfall servants to Silver", () => {
    const servant = (id, attacks, currentHp = 3) => ({ id, name: id, baseName: id, attacks, currentHp, maxHp: 5, isEvenfall: true });
    const followers = [
      servant("evenfall_servant_imp", "[M] 2, [R] 2 (Fire)"),
      servant("evenfall_servant_hound", "[M] 3 (Fire) [STR or Prone]"),
      servant("evenfall_servant_nightmare", "[M] 2 (Normal)"),
      servant("evenfall_servant_voidlord", "[M] 2 (Silver)"),
      servant("evenfall_servant_succubus", "[M] 3", 0),
      { id: "follower_wolf_1", name: "Wolf", baseName: "Wolf", attacks: "[M] 3", currentHp: 5, maxHp: 5 },
    ];
    const attacks = (c) => blocksOf(c).slice(0, followers.length).map((block) => block.attacks);
    assert.deepEqual(attacks(character({ followers, skills: [skill("Silver claws", { exhausted: true })] })), [
      "[M] 2 (Silver), [R] 2 (Fire)",
      "[M] 3 (Silver, Fire) [STR or Prone]",
      "[M] 2 (Silver)",
      "[M] 2 (Silver)",
      "[M] 3",
      "[M] 3",
    ]);
    const listed = character({ followers, skills: [skill("Silver claws", { exhausted: true })], silverClawsPetIds: ["evenfall_servant_nightmare"] });
    assert.deepEqual(attacks(listed).slice(0, 3), ["[M] 2, [R] 2 (Fire)", "[M] 3 (Fire) [STR or Prone]", "[M] 2 (Silver)"]);
    assert.deepEqual(attacks(character({ followers, skills: [skill("Silver claws")] })), followers.map((f) => f.attacks));
  });
});

describe("summonable stat blocks", () => {
  test("a Tinker without a mechling follower is offered one built from the record", () => {
    const tinker = character({
      classLevels: classLevels({ Tinker: 1 }),
      mechling: { name: "Cog", upgrades: ["Mount", "Climbing", "Flying", "Healing"], currentHp: 4, maxHp: 7, defense: 1, meleeAttack: 3, rangedAttack: 2, dealsSilver: true, dealsSilverR: false },
    });
    const block = byId(blocksOf(tinker), "summon_mechling");
    assert.deepEqual(
      [block.name, block.creatureType, block.isCurrentlyRecruited, block.currentHp, block.maxHp, block.defense, block.attacks, block.movement, block.isMount],
      ["Mechling", "Construct", false, 4, 7, 1, "[M] 3 (Silver), [R] 2 (Normal)", "10 spaces (Climbing)", true],
    );
    assert.equal(block.specialFeatures, "Upgrades: Mount, Climbing, Flying, Healing. Flight activation costs 1 True damage. Can be modified and repaired during rest.");
    assert.equal(block.abilities, "Healing: Action; take 1 True damage to heal 1 HP (TN 3 for 2 HP).");

    const bare = byId(blocksOf(character({ classLevels: classLevels({ Tinker: 1 }) })), "summon_mechling");
    assert.deepEqual([bare.maxHp, bare.defense, bare.attacks, bare.movement], [5, 0, "[M] 2 (Normal)", "6 spaces"]);
    assert.equal(bare.specialFeatures, "Upgrades: None installed. Can be modified and repaired during rest.");

    const withFollower = character({ classLevels: classLevels({ Tinker: 1 }), followers: [{ id: "mechling_companion", name: "Mechling", baseName: "Mechling" }] });
    assert.equal(byId(blocksOf(withFollower), "summon_mechling"), undefined);
  });

  test("each summoning skill offers its servant unless that servant already follows", () => {
    const warlock = character({
      skills: ["Summon Evenfall Imp", "Summon Evenfall Nightmare", "Summon Evenfall Voidlord", "Summon Evenfall Hound"].map((name) => skill(name)),
      followers: [{ id: "follower_evenfall_hound_1", name: "Rex", baseName: "Evenfall Hound", customName: "Rex", isEvenfall: true, currentHp: 8, maxHp: 8 }],
    });
    const blocks = blocksOf(warlock);
    assert.deepEqual(blocks.map((block) => block.id), ["follower_evenfall_hound_1", "summon_evenfall_imp", "summon_evenfall_nightmare", "summon_evenfall_voidlord"]);
    const [, imp, nightmare, voidlord] = blocks;
    assert.deepEqual([imp.name, imp.source, imp.maxHp, imp.attacks, imp.creatureType], ["Evenfall Imp", "Warlock · Summon Evenfall Imp", 4, "[M] 2, [R] 2 (Fire)", "Living"]);
    assert.deepEqual([nightmare.movement, nightmare.isMount, nightmare.maxHp], ["10 spaces", true, 6]);
    assert.deepEqual([voidlord.creatureType, voidlord.maxHp, voidlord.movement], ["Non-living", 14, "6 spaces"]);
    const grafted = blocksOf({ ...warlock, battleSurgeryUpgrades: ["chitin_plates", "bone_blades"] });
    assert.deepEqual([byId(grafted, "summon_evenfall_imp").defense, byId(grafted, "summon_evenfall_imp").attacks], [2, "[M] 3, [R] 2 (Fire)"]);
  });

  test("undead minions are offered to necromancers, with Silver under Necromancy", () => {
    const necromancer = character({
      specialization: "Necromancer",
      skills: [skill("Necromancy")],
      followers: [{ id: "follower_zombie_1", name: "Zombie", baseName: "Zombie", type: "undead", attacks: "[M] 3", currentHp: 6, maxHp: 6 }],
    });
    const blocks = blocksOf(necromancer);
    assert.deepEqual(blocks.map((block) => [block.id, block.attacks]), [
      ["follower_zombie_1", "[M] 3 (Silver)"],
      ["summon_skeleton", "[M] 2 (Silver), [R] 2 (Silver)"],
    ]);
    assert.deepEqual([blocks[1].creatureType, blocks[1].maxHp, blocks[1].senses, blocks[1].movement], ["Undead", 4, "Darkvision", "6 spaces"]);

    const wizard = blocksOf(character({ classLevels: classLevels({ Wizard: 3 }), skills: [skill("Create undead", { description: "Raise the dead." })] }));
    assert.deepEqual(wizard.map((block) => [block.id, block.attacks]), [["summon_skeleton", "[M] 2, [R] 2"], ["summon_zombie", "[M] 3"]]);
  });

  test("the wolf is offered until one follows; Army of one shows its clones", () => {
    const ranger = character({ specialization: "Ranger", skills: [skill("Animal follower", { description: "A loyal wolf companion follows you." })] });
    const wolf = byId(blocksOf(ranger), "summon_wolf_companion");
    assert.deepEqual([wolf.name, wolf.baseName, wolf.maxHp, wolf.attacks, wolf.movement, wolf.source], ["Wolf Companion", "Wolf", 5, "[M] 3 [STR or Prone]", "8 spaces", "Ranger Specialization · Animal follower"]);
    const accompanied = { ...ranger, followers: [{ id: "hunter_wolf_companion", name: "Fang", baseName: "Wolf Companion", customName: "Fang" }] };
    assert.equal(byId(blocksOf(accompanied), "summon_wolf_companion"), undefined);

    const phantom = (armyOfOne) => byId(blocksOf(character({ skills: [skill("Army of one")], armyOfOne })), "summon_mirror_clones");
    const summoned = phantom({ remaining: 3, damageType: "Fire" });
    assert.deepEqual([summoned.name, summoned.isCurrentlyRecruited, summoned.attacks, summoned.creatureType, summoned.maxHp], ["Army of one clones (3)", true, "[M] 2 (Fire), [R] 2 (Fire)", "Non-living", 1]);
    const spent = phantom({ remaining: -2 });
    assert.deepEqual([spent.name, spent.isCurrentlyRecruited, spent.attacks], ["Army of one clone", false, "[M] 2 (Normal), [R] 2 (Normal)"]);
  });
});

describe("the Necromancy upgrade", () => {
  const necromancer = { skills: [{ name: "Necromancy" }] };

  test("every attack entry of an undead turns to Silver", () => {
    const cases = [
      ["[M] 3", "[M] 3 (Silver)"],
      ["[M] 2, [R] 2", "[M] 2 (Silver), [R] 2 (Silver)"],
      ["[M] 3 (Normal (Silver on Crit))", "[M] 3 (Silver)"],
      ["[M] 3 (Normal/Silver on Crit)", "[M] 3 (Silver)"],
      ["[M] 2 (Cold)", "[M] 2 (Cold/Silver)"],
      ["[M] 2 (Normal//Cold)", "[M] 2 (Cold/Silver)"],
      ["[M] 2 (Silver/Fire)", "[M] 2 (Silver/Fire)"],
      ["[M] 4/4 (Normal) [STR or Prone]", "[M] 4/4 (Silver) [STR or Prone]"],
    ];
    for (const [attacks, expected] of cases) assert.equal(necromancySilverAttacks(necromancer, "Undead", attacks), expected, attacks);
  });

  test("other creatures and other characters keep their attacks", () => {
    assert.equal(necromancySilverAttacks(necromancer, "living", "[M] 3"), "[M] 3");
    assert.equal(necromancySilverAttacks({ skills: [{ name: "necromancy" }] }, "undead", "[M] 3"), "[M] 3");
    assert.equal(necromancySilverAttacks({}, "undead", "[M] 3"), "[M] 3");
  });
});
