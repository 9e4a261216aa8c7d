package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Packages whose networks or detection configuration cannot be used, that lack a class list or
 * that are not enciphered for loading: each load (or, where only a run shows it, the page
 * request) gives its code, the JVM goes on, and the test package loads and runs afterwards.
 */
public class HostilePackageTest {
  private static final File BUILD = new File(System.getProperty("brevant.build"));
  private static final Path MEMBERS = BUILD.toPath().resolve("engine_package");
  private static final String[] PACKAGE_MEMBERS = {
    "classification.mnn", "config.yaml", "copy_label.charset", "det_classes.txt",
    "detection.mnn", "direction.mnn", "main_label.charset"
  };
  private static final Path HOSTILE = BUILD.toPath().resolve("hostile_networks");
  private static final Path NETWORKS = BUILD.toPath().resolve("test_networks");
  private static final String GOOD_CONFIG =
      "dir_target_size: 512\ncls_target_size: 640\ndetection:\n  DEVICE: cpu\n"
          + "  DET_METHOD: tcbp\n  DET_THRESH: 0.5\n  DET_INSIZE: 768\n  TOP_NX: 128\n"
          + "  CLASSES: det_classes\n";

  private static Path dir;
  private static String png;

  @BeforeClass
  public static void setUp() throws IOException {
    Results.loadLibrary();
    dir = Results.tempDir();
    png = Results.writePng(dir).toString();
  }

  @AfterClass
  public static void release() {
    BrevantV2.ReleaseModel();
  }

  /** One case: the member replaced, its new bytes, the load code and the page code. */
  private static final class Case {
    final String name;
    final String member;
    final byte[] bytes;
    final int load;
    final int page;

    Case(String name, String member, byte[] bytes, int load, int page) {
      this.name = name;
      this.member = member;
      this.bytes = bytes;
      this.load = load;
      this.page = page;
    }
  }

  private static byte[] file(Path p) throws IOException {
    return Files.readAllBytes(p);
  }

  private static byte[] text(String s) {
    return s.getBytes(StandardCharsets.UTF_8);
  }

  private static byte[] random(int n) {
    byte[] b = new byte[n];
    new Random(12).nextBytes(b);
    return b;
  }

  /** Packs the engine test package's members, with one replaced, into a new package. */
  private static String pack(String name, String member, byte[] bytes) throws Exception {
    Path folder = members(name, null);
    Files.write(folder.resolve(member), bytes);
    return packFolder(name, folder);
  }

  /**
   * A folder of the engine test package's members, but the one left out (none when null). The
   * members are named rather than listed: a 32-bit JVM cannot list a folder whose directory
   * cookies need 64 bits (what it meets under emulation).
   */
  private static Path members(String name, String leftOut) throws IOException {
    Path folder = dir.resolve(name);
    Files.createDirectories(folder);
    for (String m : PACKAGE_MEMBERS) {
      if (!m.equals(leftOut)) Files.copy(MEMBERS.resolve(m), folder.resolve(m));
    }
    return folder;
  }

  /** The folder packed by the package tool, with its options. */
  private static String packFolder(String name, Path folder, String... options) throws Exception {
    Path pkg = dir.resolve(name + ".pkg");
    List<String> command = new ArrayList<>(Arrays.asList(
        new File(BUILD, "tools/brevant_package").getPath(), "pack", folder.toString(),
        pkg.toString()));
    command.addAll(Arrays.asList(options));
    Process tool = new ProcessBuilder(command).redirectErrorStream(true).start();
    tool.getInputStream().readAllBytes();
    assertEquals(name + ": package tool", 0, tool.waitFor());
    return pkg.toString();
  }

  private static int page() {
    return BrevantV2.ClassifyPageFile(png, new BrevantResult());
  }

  @Test
  public void unusablePackageContentGivesItsCodeAndTheProcessGoesOn() throws Exception {
    final int unusable = BrevantV2.UNUSABLE_PACKAGE_CONTENT;
    // Loading stops at the failure, so the orientation network, built last,
    // is missing and page requests stop at the first stage.
    final int stopped = BrevantV2.NO_DIRECTION_NETWORK;
    Case[] cases = {
      // Networks the runtime refuses, in each of the three roles.
      new Case("random", "classification.mnn", random(4096), unusable, stopped),
      new Case("empty", "direction.mnn", new byte[0], unusable, stopped),
      new Case("random-detection", "detection.mnn", random(777), unusable, stopped),
      new Case(
          "huge-initializer",
          "detection.mnn",
          file(HOSTILE.resolve("huge_initializer.onnx")),
          unusable,
          stopped),
      new Case(
          "empty-weights",
          "classification.mnn",
          file(NETWORKS.resolve("refused_empty_weights.onnx")),
          unusable,
          stopped),
      new Case(
          "empty-weights-detection",
          "detection.mnn",
          file(NETWORKS.resolve("refused_empty_constant.onnx")),
          unusable,
          stopped),
      // Declared outputs that do not fit the role.
      new Case(
          "huge-output",
          "classification.mnn",
          file(HOSTILE.resolve("huge_output.onnx")),
          unusable,
          stopped),
      new Case(
          "negative-input",
          "direction.mnn",
          file(HOSTILE.resolve("negative_input.onnx")),
          unusable,
          stopped),
      // Networks whose declared inputs or outputs do not fit their role.
      new Case(
          "two-inputs",
          "direction.mnn",
          file(HOSTILE.resolve("two_inputs.onnx")),
          unusable,
          stopped),
      new Case(
          "two-input-detection",
          "detection.mnn",
          file(HOSTILE.resolve("two_inputs.onnx")),
          unusable,
          stopped),
      new Case(
          "flat-detection",
          "detection.mnn",
          file(HOSTILE.resolve("flat_detection.onnx")),
          unusable,
          stopped),
      // Detection configurations the detection model cannot be built from.
      new Case("config-empty", "config.yaml", new byte[0], unusable, stopped),
      new Case("config-binary", "config.yaml", random(300), unusable, stopped),
      new Case(
          "config-no-detection",
          "config.yaml",
          text("dir_target_size: 512\ncls_target_size: 640\n"),
          unusable,
          stopped),
      new Case(
          "config-no-thresh",
          "config.yaml",
          text(GOOD_CONFIG.replace("  DET_THRESH: 0.5\n", "")),
          unusable,
          stopped),
      new Case(
          "config-no-device",
          "config.yaml",
          text(GOOD_CONFIG.replace("  DEVICE: cpu\n", "")),
          unusable,
          stopped),
      // Only a run shows that the detection outputs do not fit the method:
      // three heat maps are no soft and hard halves, a map row is no cell.
      new Case(
          "maps-for-tbe",
          "config.yaml",
          text(GOOD_CONFIG.replace("DET_METHOD: tcbp", "DET_METHOD: tbe")),
          BrevantV2.OK,
          BrevantV2.UNUSABLE_NETWORK_OUTPUT),
      new Case(
          "maps-for-regression",
          "config.yaml",
          text(GOOD_CONFIG.replace("DET_METHOD: tcbp", "DET_METHOD: rpn_east")),
          BrevantV2.OK,
          BrevantV2.UNUSABLE_NETWORK_OUTPUT),
      // Only a run shows that the detection map is not 4-D.
      new Case(
          "flat-undeclared",
          "detection.mnn",
          file(HOSTILE.resolve("flat_undeclared.onnx")),
          BrevantV2.OK,
          BrevantV2.UNUSABLE_NETWORK_OUTPUT),
    };
    String good = new File(BUILD, "engine_package.pkg").getPath();
    for (Case c : cases) {
      String pkg = pack(c.name, c.member, c.bytes);
      assertEquals(c.name + ": load", c.load, BrevantV2.LoadModel(pkg));
      assertEquals(c.name + ": page", c.page, page());
      // The JVM lives on and the test package loads and runs as before.
      assertEquals(c.name + ": good load", 0, BrevantV2.LoadModel(good));
      assertEquals(c.name + ": good page", 0, page());
    }
  }

  @Test
  public void missingClassListsAndFixedKeyPackagesAreRefused() throws Exception {
    String good = new File(BUILD, "engine_package.pkg").getPath();
    String[] lists = {"det_classes.txt", "main_label.charset", "copy_label.charset"};
    for (String list : lists) {
      String pkg = packFolder("no-" + list, members("no-" + list, list));
      assertEquals(list, BrevantV2.NO_CLASS_LIST, BrevantV2.LoadModel(pkg));
      assertEquals(list + ": page", BrevantV2.NO_DIRECTION_NETWORK, page());
      assertEquals(0, BrevantV2.LoadModel(good));
    }
    // Complete, but enciphered with the build's fixed key instead of its passphrase.
    String fixedKey = packFolder("fixed-key", members("fixed-key", null), "--fixed-key");
    assertEquals(BrevantV2.PACKAGE_UNREADABLE, BrevantV2.LoadModel(fixedKey));
    assertEquals(BrevantV2.OK, BrevantV2.LoadModel(good));
    assertEquals(BrevantV2.OK, page());
  }
}
