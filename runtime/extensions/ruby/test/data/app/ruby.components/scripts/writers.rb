# Classes whose attribute writers become references and properties.
module Test
  class Writers
    attr_writer :total, :adder
    attr_reader :total

    def ==(other)
      equal?(other)
    end

    def x=(value); end

    def []=(key, value); end

    def run
      'run'
    end
  end

  class Props
    attr_writer :flag, :label, :unwired

    def show(_unused = nil)
      [@flag.inspect, @label.inspect, instance_variable_defined?(:@unwired).to_s].join(',')
    end
  end
end
